#include "app/desktop/bot/BotPlanner.h"

#include <algorithm>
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
constexpr double kGroupScore = kPopWeight * 3;  // what the smallest group that pops is worth

bool blocked(const BotBoard& board, const engine::Vec2& point) {
    for (const BotBoard::AimObstacle& obstacle : board.aimObstacles()) {
        if (point.distance(obstacle.centre) < (obstacle.isCellAround ? grid::kBlockingDistance : kContact))
            return true;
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

RowCol BotPlanner::landingCell(const BotView& view, const BotBoard& board, float angleDegrees,
                               engine::Vec2* stop) {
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
        if (point.y >= ceiling || blocked(board, point)) {
            if (stop) {
                *stop = point;
            }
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

double BotPlanner::scoreProp(const BotView& view, const BotBoard& board, BotView::Prop prop, RowCol cell,
                             const engine::Vec2& stop) {
    if (!IsValidPos(cell.row, cell.col)) {
        return -1000;
    }
    std::vector<RowCol> removed;
    if (prop == BotView::Prop::Bomb) {
        // Everything around the landing cell but gems.
        std::vector<RowCol> around;
        GetAround(cell.row, cell.col, around);
        for (const RowCol& near : around) {
            const BotView::Bubble* bubble = board.at(near);
            if (bubble && !bubble->isGem && !bubble->kind.empty()) {
                removed.push_back(near);
            }
        }
    } else {
        // Every bubble of the touched one's kind in the lowest ten rows.
        const BotView::Bubble* touched = nullptr;
        for (const BotView::Bubble& bubble : view.bubbles) {
            if (bubble.blocksAim &&
                (!touched || stop.distance(bubble.position) < stop.distance(touched->position))) {
                touched = &bubble;
            }
        }
        if (!touched || touched->isGem) {
            return -1000;
        }
        for (const BotView::Bubble& bubble : view.bubbles) {
            const RowCol at = board.cellAt(bubble.position);
            if (bubble.kind == touched->kind && !bubble.isGem && at.row >= board.lowestRow() - 10) {
                removed.push_back(at);
            }
        }
    }
    if (removed.empty()) {
        return -1000;
    }
    const std::vector<RowCol> falling = board.fallingWithout(removed);
    double goals = 0;
    for (const std::vector<RowCol>* cells : {static_cast<const std::vector<RowCol>*>(&removed), &falling}) {
        for (const RowCol& gone : *cells) {
            const BotView::Bubble* bubble = board.at(gone);
            goals += (bubble && bubble->isGoal) || isGoalPiece(view, board, gone) ? 1 : 0;
        }
    }
    return kPopWeight * static_cast<double>(removed.size()) +
           kFallWeight * static_cast<double>(falling.size()) + kGoalWeight * goals;
}

BotPlanner::Shot BotPlanner::bestFor(const BotView& view, const BotBoard& board, const std::string& kind,
                                     int colour, BotView::Prop prop) const {
    struct Tried {
        float angle;
        RowCol cell;
        double score;
    };
    std::vector<Tried> tried;
    const int count = skill_.candidateAngles;
    double bestScore = -1e9;
    for (int i = 0; i < count; ++i) {
        const float angle =
            count == 1 ? 90
                       : kLowestAngle + (kHighestAngle - kLowestAngle) * static_cast<float>(i) / (count - 1);
        engine::Vec2 stop;
        const RowCol cell = landingCell(view, board, angle, &stop);
        const bool blast = prop == BotView::Prop::Bomb || prop == BotView::Prop::Rainbow;
        tried.push_back({angle, cell,
                         blast ? scoreProp(view, board, prop, cell, stop)
                               : scoreLanding(view, board, kind, colour, cell)});
        bestScore = std::max(bestScore, tried.back().score);
    }
    // Of the aims that reach a best cell, the middle of the widest run of neighbouring aims that
    // all reach it: the one a stray of the hand or a bounce of the springs spoils least.
    Shot best;
    best.score = bestScore;
    size_t widest = 0;
    for (size_t first = 0; first < tried.size();) {
        size_t last = first;
        while (last + 1 < tried.size() && tried[last + 1].cell == tried[first].cell) {
            ++last;
        }
        if (tried[first].score == bestScore && last - first + 1 > widest) {
            widest = last - first + 1;
            best.angleDegrees = (tried[first].angle + tried[last].angle) / 2;
            best.cell = tried[first].cell;
        }
        first = last + 1;
    }
    return best;
}

float BotPlanner::stray() {
    const double unit = static_cast<double>(random_() >> 8) / static_cast<double>(1u << 24);
    return static_cast<float>((unit * 2 - 1) * skill_.aimNoiseDegrees);
}

BotPlanner::Shot BotPlanner::choose(const BotView& view, bool swapAllowed) {
    const BotBoard board(view);
    Shot shot = bestFor(view, board, view.currentKind, view.currentColour, view.currentProp);
    if (swapAllowed && skill_.considersSwap && !view.nextKind.empty() && !view.currentIsProp) {
        Shot other = bestFor(view, board, view.nextKind, view.nextColour, BotView::Prop::None);
        if (other.score > shot.score + kSwapMargin) {
            shot = other;
            shot.swapFirst = true;
        }
    }
    // Nothing to pop with either bubble: a bomb or a rainbow in stock may clear the way.
    if (skill_.usesProps && view.currentProp == BotView::Prop::None && shot.score < kGroupScore) {
        const std::pair<int, BotView::Prop> props[] = {{view.bombs > 0 ? 1 : 0, BotView::Prop::Bomb},
                                                       {view.rainbows > 0 ? 3 : 0, BotView::Prop::Rainbow}};
        for (const auto& [slot, prop] : props) {
            if (slot == 0) {
                continue;
            }
            Shot blast = bestFor(view, board, view.currentKind, view.currentColour, prop);
            if (blast.score >= kGroupScore && blast.score > shot.score) {
                shot = blast;
                shot.propSlot = slot;
            }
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
