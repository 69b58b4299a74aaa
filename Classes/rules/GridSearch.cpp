/*
 * Answers two questions about the bubble grid by flood fill: which cells connect to a start
 * through one key, and which have lost their link to the top row. Both searches seed a list and
 * its marks, then let one shared breadth-first walk extend them under their own joining test. The
 * board is only read, and the caller gets plain cell lists.
 */
#include "rules/GridSearch.h"

#include <array>

#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/Shoot.h"

namespace {

// One mark per grid slot.
class CellMarks {
public:
    CellMarks() { marks_.fill(false); }
    bool test(RowCol cell) const { return marks_[index(cell)]; }
    void set(RowCol cell) { marks_[index(cell)] = true; }

private:
    // There is no bounds check, so callers must pass cells inside the grid.
    static size_t index(RowCol cell) { return static_cast<size_t>(cell.row * grid::kCols + cell.col); }
    std::array<bool, grid::kRows * grid::kCols> marks_;
};

// Walks `cells` from its start, appending each neighbour that `joins` accepts and that is not
// marked yet, until the walk reaches the end.
template <typename Joins>
void growBreadthFirst(std::vector<RowCol>& cells, CellMarks& marks, Joins joins) {
    std::vector<RowCol> around;
    // The list is both queue and result, and seeds must already be marked. Indexing stays valid
    // when an append reallocates the vector, where iterators would not.
    for (size_t i = 0; i < cells.size(); ++i) {
        around.clear();
        GetAround(cells[i].row, cells[i].col, around);
        for (const RowCol& next : around) {
            if (!marks.test(next) && joins(next)) {
                marks.set(next);
                cells.push_back(next);
            }
        }
    }
}

}  // namespace

bool GridSearch::isStanding(const Shoot* bubble) {
    return bubble && !bubble->getIsWaitRemove() && !bubble->getIsRemoving();
}

std::vector<RowCol> GridSearch::sameKind(const ExhibitionMapLayer& board, RowCol start,
                                         const std::string& key) {
    std::vector<RowCol> cells;
    if (!IsValidPos(start.row, start.col)) {
        return cells;
    }
    CellMarks marks;
    // The start joins without a key test, so a valid start always yields at least one cell.
    cells.push_back(start);
    marks.set(start);
    growBreadthFirst(cells, marks, [&board, &key](RowCol cell) {
        const Shoot* bubble = board.getBubble(cell.row, cell.col);
        // Bubbles waiting for removal still match here, unlike in the hanging search.
        return bubble && bubble->getBubbleData().key == key;
    });
    return cells;
}

std::vector<RowCol> GridSearch::unheld(const ExhibitionMapLayer& board) {
    CellMarks held;
    std::vector<RowCol> connected;
    for (int col = 0; col < grid::colsInRow(0); ++col) {
        if (isStanding(board.getBubble(0, col))) {
            connected.emplace_back(0, col);
            held.set(RowCol(0, col));
        }
    }
    // Taken before the walk, which adds nothing when there are no seeds.
    const bool noSeed = connected.empty();
    growBreadthFirst(connected, held,
                     [&board](RowCol cell) { return isStanding(board.getBubble(cell.row, cell.col)); });
    std::vector<RowCol> result;
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            const Shoot* bubble = board.getBubble(row, col);
            // Without a seed only standing bubbles fall; otherwise every occupied cell outside
            // the held set, whatever its state.
            if (noSeed ? isStanding(bubble) : (bubble && !held.test(RowCol(row, col)))) {
                result.emplace_back(row, col);
            }
        }
    }
    return result;
}
