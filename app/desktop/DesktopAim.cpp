/*
 * Puts a simulated finger down at a fixed point once the running level accepts aiming, and keeps
 * it there. hold() hooks step() into the director's scheduler; step() asks levelLetsAim() every
 * frame until it agrees, sends one touch-began, and from then on sends touch-moved at the same
 * point. It sends no touch-ended, so the press never turns into a release.
 */
#include "app/desktop/DesktopAim.h"

#include <memory>

#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/ScollRollLayer.h"
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "hud/PlayerAbilityLayer.h"

namespace {
// After the game's own per-frame update, so the finger lands between two frames of play.
constexpr int kAfterTheGame = 1;
// Both touch calls use this one id, so the moves belong to the finger that went down.
constexpr int kFinger = 0;
}  // namespace

void DesktopAim::hold(const engine::Vec2& point) {
    // Lives as long as the director's scheduler calls it: the whole run.
    static std::unique_ptr<DesktopAim> aim;
    aim.reset(new DesktopAim(point));
    DesktopAim* self = aim.get();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(self, kAfterTheGame, false,
                                                                    [self](float) { self->step(); });
}

// Each missing link between the scene and the board gives false, so this can be polled before a
// level is running.
bool DesktopAim::levelLetsAim() const {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* game =
        running ? dynamic_cast<PlayerAbilityScene*>(running->getChildByTag(GameTags::kGameLayer)) : nullptr;
    ExhibitionMapLayer* board = game && game->getHud() ? game->getHud()->getBoard() : nullptr;
    if (!board || !board->getReadyBubbles() || !board->getScroller()) {
        return false;
    }
    const ReadyBubbles* ready = board->getReadyBubbles();
    return ready->canPlay() && !ready->isBusy() && ready->getCurrentBubble() &&
           !board->getScroller()->getIsScrolling();
}

void DesktopAim::step() {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Tested first: once the finger is down, the level's state no longer matters and no second
    // touch-began is sent.
    if (pressed_) {
        touches->touchMoved(kFinger, point_);
    } else if (levelLetsAim()) {
        touches->touchBegan(kFinger, point_);
        pressed_ = true;
    }
}
