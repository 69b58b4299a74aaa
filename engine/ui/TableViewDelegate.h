#pragma once

namespace engine {

class TableView;
class TableViewCell;

// Optional observer of a TableView.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // A finger went down and up on the cell without dragging the list.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    // The content offset changed (dragging, inertia, settling, or setContentOffset).
    virtual void scrollViewDidScroll(TableView* table) { (void)table; }
    // The list never zooms; kept for screens that implement the full set of list callbacks.
    virtual void scrollViewDidZoom(TableView* table) { (void)table; }
};

}  // namespace engine
