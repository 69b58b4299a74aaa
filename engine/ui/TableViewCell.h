#pragma once

#include "engine/scene/Node.h"

namespace engine {

// One row of a TableView. The table places it with its bottom-left corner at the row's slot
// (its anchor point is set to (0, 0) when placed) and remembers which index it shows.
class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = 0xFFFFFFFFu;
    ENGINE_CREATE_FUNC(TableViewCell)

    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // Called when the cell leaves the view and waits for reuse.
    virtual void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    unsigned idx_ = kInvalidIndex;
};

}  // namespace engine
