#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/desktop/bot/BotView.h"
#include "board/RowCol.h"

// The bot's picture of the grid, worked out from where the bubbles are drawn: each drawn bubble
// sits in the cell nearest to it. It answers the questions the planner asks while it thinks a
// shot through (which cells are free, which groups a landing makes, what would fall).
class BotBoard {
public:
    explicit BotBoard(const BotView& view);

    // The cell whose centre lies nearest to a point of the board layer.
    RowCol cellAt(const engine::Vec2& point) const;
    engine::Vec2 centreOf(RowCol cell) const;
    // The empty cell nearest to a point (rows down to just below the lowest bubble).
    RowCol nearestEmpty(const engine::Vec2& point) const;
    const BotView::Bubble* at(RowCol cell) const;
    bool isEmpty(RowCol cell) const { return at(cell) == nullptr; }
    // The cells of `kind` joined to `start` (which is taken to hold `kind`).
    std::vector<RowCol> groupFrom(RowCol start, const std::string& kind) const;
    // The bubbles no longer hanging from row 0 once `removed` are gone.
    std::vector<RowCol> fallingWithout(const std::vector<RowCol>& removed) const;
    int lowestRow() const { return lowestRow_; }
    // The gem centres whose picture covers `cell` or touches it.
    std::vector<RowCol> gemsNear(RowCol cell) const;

    // What stops a shot on its way: each bubble that blocks aims (by its own position), and for
    // one that reaches around, the centres of the cells around it; in the view's order. Worked
    // out once per board, since the planner asks at every step of every aim it weighs.
    struct AimObstacle {
        engine::Vec2 centre;
        bool isCellAround = false;
    };
    const std::vector<AimObstacle>& aimObstacles() const { return aimObstacles_; }

private:
    static long keyOf(RowCol cell) { return cell.row * 16L + cell.col; }

    const BotView& view_;
    // The cells a gem's picture covers around it: taken, though nothing of their own is drawn.
    std::vector<BotView::Bubble> covered_;
    std::map<long, const BotView::Bubble*> cells_;  // by row, then column
    int lowestRow_ = -1;
    std::vector<AimObstacle> aimObstacles_;

    void findAimObstacles();
};
