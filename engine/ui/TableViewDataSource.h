#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

// What a TableView shows. The table asks for cells only as they come into view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
    // A cell for the index: a new one or one from TableView::dequeueCell(). Returning null
    // leaves the row empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    // Row size; by default every row is cellSizeForTable().
    virtual Size tableCellSizeForIndex(TableView* table, unsigned idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size();
    }
};

}  // namespace engine
