/*
 * Lets a given number of bubbles fall from the bottom of the running board in timed waves. start()
 * hooks step() into the director's scheduler. Each frame step() looks the board up afresh and
 * waits until it is in play, fills the bottom field once, then passes the lowest cells to the
 * rules' FallBall() at each interval until left_ is used up. Frames out of play return early and
 * don't advance the wave clock.
 */
#include "app/desktop/DesktopDrop.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "board/BoardRules.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "bottom/Barathrum.h"
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "hud/PlayerAbilityLayer.h"

namespace {

constexpr int kAfterTheGame = 1;
constexpr int kPerWave = 2;
constexpr float kWaveInterval = 0.25f;
constexpr int kFuzzballAdds = 9;  // six into the slots, then three grow

ExhibitionMapLayer* runningBoard() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* game =
        running ? dynamic_cast<PlayerAbilityScene*>(running->getChildByTag(GameTags::kGameLayer)) : nullptr;
    return game && game->getHud() ? game->getHud()->getBoard() : nullptr;
}

// Checks each part step() goes on to use, so a board still being set up or scrolling just
// postpones the work.
bool inPlay(const ExhibitionMapLayer* board) {
    return board && board->getDownLayer() && board->getRules() && board->getReadyBubbles() &&
           board->getReadyBubbles()->canPlay() && board->getScroller() &&
           !board->getScroller()->getIsScrolling();
}

// The lowest cells that hold a bubble with a body, lowest row first, then by column.
std::vector<RowCol> lowestCells(const ExhibitionMapLayer* board, int count) {
    std::vector<RowCol> cells;
    for (const Shoot* bubble : board->getBubbleList()) {
        if (bubble->isInGrid() && bubble->GetBody()) {
            cells.push_back(bubble->getRowCol());
        }
    }
    // Larger row numbers lie lower: cells (7,2), (8,5), (8,1) sort to (8,1), (8,5), (7,2).
    std::sort(cells.begin(), cells.end(), [](const RowCol& a, const RowCol& b) {
        return a.row != b.row ? a.row > b.row : a.col < b.col;
    });
    // Only ever shortens the list; a board with fewer bubbles returns what it has.
    if (cells.size() > static_cast<size_t>(count)) {
        cells.resize(static_cast<size_t>(count));
    }
    return cells;
}

}  // namespace

void DesktopDrop::start(int count) {
    static std::unique_ptr<DesktopDrop> drop;
    drop.reset(new DesktopDrop(count));
    DesktopDrop* self = drop.get();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(self, kAfterTheGame, false,
                                                                    [self](float dt) { self->step(dt); });
}

void DesktopDrop::step(float dt) {
    ExhibitionMapLayer* board = runningBoard();
    if (!inPlay(board) || left_ <= 0) {
        return;
    }
    if (!fieldReady_) {
        auto* field = dynamic_cast<Barathrum*>(board->getDownLayer());
        // If the down layer is not a Barathrum, the cast gives null and the loop is skipped, but
        // the bubbles still fall.
        for (int i = 0; field && i < kFuzzballAdds; ++i) {
            field->addMaoQiuBall();
        }
        fieldReady_ = true;
        // Starting with a full interval makes the first wave fall in this same frame.
        sinceWave_ = kWaveInterval;
    }
    sinceWave_ += dt;
    if (sinceWave_ < kWaveInterval) {
        return;
    }
    // Time beyond the interval is dropped, not carried over, so a slow frame never brings two
    // waves close together.
    sinceWave_ = 0;
    const std::vector<RowCol> cells = lowestCells(board, std::min(kPerWave, left_));
    // With 5 left, the waves take 2, 2 and 1. An empty board ends the run at once, whatever count
    // remains.
    left_ = cells.empty() ? 0 : left_ - static_cast<int>(cells.size());
    board->getRules()->FallBall(cells);
}
