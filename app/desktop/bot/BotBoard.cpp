/*
 * Sorts the drawn bubbles of a view into grid cells and answers neighbourhood questions by walking
 * from cell to cell with `GetAround`. The constructor fills the map first, then adds the empty
 * cells around each gem as taken, and last lists what stops an aim; after that the board does not
 * change. The map points into the view's bubbles and into `covered_`, so the view must outlive the
 * board and stay unchanged.
 */
#include "app/desktop/bot/BotBoard.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "board/GridGeometry.h"

BotBoard::BotBoard(const BotView& view) : view_(view) {
    for (const BotView::Bubble& bubble : view.bubbles) {
        const RowCol cell = cellAt(bubble.position);
        if (!IsValidPos(cell.row, cell.col)) {
            continue;
        }
        // When two bubbles fall into one cell, the first in the view's order keeps it.
        cells_.emplace(keyOf(cell), &bubble);
        lowestRow_ = std::max(lowestRow_, static_cast<int>(cell.row));
    }
    // Reserved first: the map keeps pointers into it.
    covered_.reserve(cells_.size() * 6);
    // Gems are gathered before any cover is added, so the map is not walked while it grows.
    std::vector<RowCol> gems;
    for (const auto& [key, bubble] : cells_) {
        if (bubble->isGem) {
            gems.emplace_back(static_cast<int>(key / 16), static_cast<int>(key % 16));
        }
    }
    for (const RowCol& gem : gems) {
        std::vector<RowCol> around;
        GetAround(gem.row, gem.col, around);
        for (const RowCol& cell : around) {
            // The capacity test keeps `push_back` from moving the parts the map already points to.
            // A cell that holds a bubble, or was covered by another gem, stays as it is.
            if (!at(cell) && covered_.size() < covered_.capacity()) {
                BotView::Bubble part;
                part.position = centreOf(cell);
                part.kind = "";  // matches nothing
                covered_.push_back(part);
                cells_.emplace(keyOf(cell), &covered_.back());
                lowestRow_ = std::max(lowestRow_, static_cast<int>(cell.row));
            }
        }
    }
    findAimObstacles();
}

void BotBoard::findAimObstacles() {
    for (const BotView::Bubble& bubble : view_.bubbles) {
        if (!bubble.blocksAim)
            continue;
        // The drawn position is used, not the cell's centre. The flag picks the distance at which
        // the planner's `blocked` stops a shot.
        aimObstacles_.push_back({bubble.position, false});
        if (bubble.reachesAround) {
            const RowCol cell = cellAt(bubble.position);
            std::vector<RowCol> around;
            GetAround(cell.row, cell.col, around);
            for (const RowCol& next : around)
                aimObstacles_.push_back({centreOf(next), true});
        }
    }
}

std::vector<RowCol> BotBoard::gemsNear(RowCol cell) const {
    std::vector<RowCol> gems;
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    // The count is fixed before the loop because the list grows by the second ring while it runs.
    // That ring repeats cells, hence the duplicate check below.
    const size_t direct = around.size();
    for (size_t i = 0; i < direct; ++i) {
        GetAround(around[i].row, around[i].col, around);
    }
    for (const RowCol& near : around) {
        const BotView::Bubble* bubble = at(near);
        if (bubble && bubble->isGem && std::find(gems.begin(), gems.end(), near) == gems.end()) {
            gems.push_back(near);
        }
    }
    return gems;
}

RowCol BotBoard::cellAt(const engine::Vec2& point) const {
    // Rows count downwards from the top, and odd rows sit one radius further right. A point 1.4
    // row steps below the centre of row 0 rounds to row 1. The column is clamped to its row but
    // the row has no lower limit, so callers check the cell with `IsValidPos`.
    const double rowStep = 2.0 * grid::kBubbleRadius * grid::kRowStepFactor;
    const double fromTop = view_.windowHeight - grid::kBubbleRadius + view_.scrollOffset - point.y;
    const int row = std::max(0, static_cast<int>(std::lround(fromTop / rowStep)));
    const double shift = (row % 2) * grid::kBubbleRadius;
    const double column =
        (point.x - grid::kBubbleRadius - grid::kLeftMargin - shift) / (2 * grid::kBubbleRadius);
    const int col = std::clamp(static_cast<int>(std::lround(column)), 0, grid::colsInRow(row) - 1);
    return RowCol(row, col);
}

engine::Vec2 BotBoard::centreOf(RowCol cell) const {
    float x = 0, y = 0;
    grid::cellCentre(cell.row, cell.col, view_.windowHeight, view_.scrollOffset, &x, &y);
    return engine::Vec2(x, y);
}

const BotView::Bubble* BotBoard::at(RowCol cell) const {
    auto found = cells_.find(keyOf(cell));
    return found == cells_.end() ? nullptr : found->second;
}

RowCol BotBoard::nearestEmpty(const engine::Vec2& point) const {
    RowCol best;
    float bestDistance = FLT_MAX;
    // With the lowest bubble in row 5, rows 0 to 7 are searched; on an empty board `lowestRow_` is
    // -1 and rows 0 and 1 remain.
    const int lastRow = std::min(grid::kRows - 1, lowestRow_ + 2);
    for (int row = 0; row <= lastRow; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            if (!isEmpty(RowCol(row, col))) {
                continue;
            }
            const float distance = point.distance(centreOf(RowCol(row, col)));
            // Ties go to the later cell, as the game's own search has it.
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = RowCol(row, col);
            }
        }
    }
    return best;
}

std::vector<RowCol> BotBoard::groupFrom(RowCol start, const std::string& kind) const {
    std::vector<RowCol> group{start};
    std::set<long> seen{keyOf(start)};
    // `group` is both result and queue: cells added at its end are visited in turn, by index since
    // growth may move the vector. `start` is never checked, so an empty landing cell beside two
    // joined bubbles of `kind` gives 3, the least `scoreLanding` counts as a pop.
    for (size_t i = 0; i < group.size(); ++i) {
        std::vector<RowCol> around;
        GetAround(group[i].row, group[i].col, around);
        for (const RowCol& next : around) {
            const BotView::Bubble* bubble = at(next);
            if (bubble && bubble->kind == kind && seen.insert(keyOf(next)).second) {
                group.push_back(next);
            }
        }
    }
    return group;
}

std::vector<RowCol> BotBoard::fallingWithout(const std::vector<RowCol>& removed) const {
    std::set<long> gone;
    for (const RowCol& cell : removed) {
        gone.insert(keyOf(cell));
    }
    // Everything still joined to a bubble of row 0 hangs on.
    std::vector<RowCol> held;
    std::set<long> seen;
    for (const auto& [key, bubble] : cells_) {
        // Undoes `keyOf`: row 3, column 5 has key 53, and 53 / 16 is 3 with 5 left over.
        const RowCol cell(static_cast<int>(key / 16), static_cast<int>(key % 16));
        if (cell.row == 0 && !gone.count(key) && seen.insert(key).second) {
            held.push_back(cell);
        }
    }
    for (size_t i = 0; i < held.size(); ++i) {
        std::vector<RowCol> around;
        GetAround(held[i].row, held[i].col, around);
        for (const RowCol& next : around) {
            const long key = keyOf(next);
            // Kinds do not matter here: any taken cell passes the hold on, the covered cells
            // around a gem included.
            if (at(next) && !gone.count(key) && seen.insert(key).second) {
                held.push_back(next);
            }
        }
    }
    std::vector<RowCol> falling;
    // Whatever is neither removed nor reached from row 0 falls, listed by row, then column.
    for (const auto& [key, bubble] : cells_) {
        if (!gone.count(key) && !seen.count(key)) {
            falling.emplace_back(static_cast<int>(key / 16), static_cast<int>(key % 16));
        }
    }
    return falling;
}
