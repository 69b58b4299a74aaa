#include "app/desktop/bot/BotPlanner.h"

#include <cmath>

#include "board/GridGeometry.h"
#include "board/Radial.h"

namespace {

constexpr float kStep = 3;      // design units per step along the path
constexpr float kContact = 50;  // a shot (radius 18) meets a grid bubble's body (radius 32)
constexpr int kMaxSteps = 4000;
constexpr double kPopWeight = 10;     // per bubble of the completed group
constexpr double kFallWeight = 15;    // per bubble that loses its hold
constexpr double kGoalWeight = 30;    // per goal object among them
constexpr double kJoinWeight = 4;     // per bubble of its kind the shot touches without popping
constexpr double kDepthWeight = 0.5;  // a shot that stays is better high than low
constexpr double kSwapMargin = 5;     // the next bubble must be this much better to swap for it
constexpr double kPi = 3.14159265358979323846;

bool blocked(const BotView& view, const BotBoard& board, const engine::Vec2& point) {
    for (const BotView::Bubble& bubble : view.bubbles) {
        if (!bubble.blocksAim) {
            continue;
        }
        if (point.distance(bubble.position) < kContact) {
            return true;
        }
        if (bubble.reachesAround) {
            const RowCol cell = board.cellAt(bubble.position);
            std::vector<RowCol> around;
            GetAround(cell.row, cell.col, around);
            for (const RowCol& next : around) {
                if (point.distance(board.centreOf(next)) < grid::kBlockingDistance) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool isGoalPiece(const BotView& view, const BotBoard& board, RowCol cell) {
    for (const engine::Vec2& piece : view.goalPieces) {
        if (board.cellAt(piece) == cell) {
            return true;
        }
    }
    return false;
}

}  // namespace

RowCol BotPlanner::landingCell(const BotView& view, const BotBoard& board, float angleDegrees) {
    const double radians = angleDegrees * kPi / 180;
    engine::Vec2 direction(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
    engine::Vec2 point = view.launch;
    // Row 0 hangs against the ceiling: a shot that gets that high stops there.
    const float ceiling = board.centreOf(RowCol(0, 0)).y;
    for (int i = 0; i < kMaxSteps; ++i) {
        point = point + direction * kStep;
        // The shot bounces off the walls where its edge touches them, as the guide mirrors it.
        if (point.x > Radial::kRightMirror || point.x < Radial::kLeftMirror) {
            point.x = Radial::mirrored(point.x);
            direction.x = -direction.x;
        }
        if (point.y >= ceiling || blocked(view, board, point)) {
            return board.nearestEmpty(point);
        }
    }
    return RowCol();
}

double BotPlanner::scoreLanding(const BotView& view, const BotBoard& board, const std::string& kind,
                                int colour, RowCol cell) {
    if (!IsValidPos(cell.row, cell.col) || !board.isEmpty(cell)) {
        return -1000;
    }
    std::vector<RowCol> removed = board.groupFrom(cell, kind);
    if (removed.size() < 3) {
        removed.clear();
    }
    // A gem the shot reaches breaks on its own colour and takes everything around it along.
    double gemBonus = 0;
    for (const RowCol& gem : board.gemsNear(cell)) {
        if (board.at(gem)->colour == colour) {
            GetAround(gem.row, gem.col, removed);
            removed.push_back(gem);
            break;
        }
        // Another colour paints the gem: worth it when the next bubble can break it then.
        if (colour == view.nextColour) {
            gemBonus = kJoinWeight;
        }
    }
    if (removed.empty()) {
        const size_t touching = board.groupFrom(cell, kind).size() - 1;
        return kJoinWeight * static_cast<double>(touching) - kDepthWeight * cell.row + gemBonus;
    }
    const std::vector<RowCol> falling = board.fallingWithout(removed);
    double goals = 0, popped = 0;
    for (const RowCol& gone : removed) {
        const BotView::Bubble* bubble = board.at(gone);
        popped += bubble && !bubble->kind.empty() ? 1 : 0;
        goals += (bubble && bubble->isGoal) || isGoalPiece(view, board, gone) ? 1 : 0;
    }
    for (const RowCol& gone : falling) {
        const BotView::Bubble* bubble = board.at(gone);
        goals += (bubble && bubble->isGoal) || isGoalPiece(view, board, gone) ? 1 : 0;
    }
    return kPopWeight * (popped + 1) + kFallWeight * static_cast<double>(falling.size()) +
           kGoalWeight * goals;
}

BotPlanner::Shot BotPlanner::bestFor(const BotView& view, const BotBoard& board, const std::string& kind,
                                     int colour) const {
    Shot best;
    best.score = -1e9;
    const int count = skill_.candidateAngles;
    for (int i = 0; i < count; ++i) {
        const float angle =
            count == 1 ? 90
                       : kLowestAngle + (kHighestAngle - kLowestAngle) * static_cast<float>(i) / (count - 1);
        const RowCol cell = landingCell(view, board, angle);
        const double score = scoreLanding(view, board, kind, colour, cell);
        // Strictly better only: among equals the first (leftmost) aim stays.
        if (score > best.score) {
            best.angleDegrees = angle;
            best.cell = cell;
            best.score = score;
        }
    }
    return best;
}

float BotPlanner::stray() {
    const double unit = static_cast<double>(random_() >> 8) / static_cast<double>(1u << 24);
    return static_cast<float>((unit * 2 - 1) * skill_.aimNoiseDegrees);
}

BotPlanner::Shot BotPlanner::choose(const BotView& view, bool swapAllowed) {
    const BotBoard board(view);
    Shot shot = bestFor(view, board, view.currentKind, view.currentColour);
    if (swapAllowed && skill_.considersSwap && !view.nextKind.empty() && !view.currentIsProp) {
        Shot other = bestFor(view, board, view.nextKind, view.nextColour);
        if (other.score > shot.score + kSwapMargin) {
            shot = other;
            shot.swapFirst = true;
        }
    }
    // The hand strays every time, also for the aim after a swap.
    shot.angleDegrees += stray();
    if (shot.angleDegrees < kLowestAngle - 1) {
        shot.angleDegrees = kLowestAngle - 1;
    }
    if (shot.angleDegrees > kHighestAngle + 1) {
        shot.angleDegrees = kHighestAngle + 1;
    }
    return shot;
}
