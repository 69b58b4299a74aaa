#include "app/desktop/DesktopAim.h"

#include <memory>

#include "app/desktop/LevelAim.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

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

bool DesktopAim::levelLetsAim() const {
    LevelAim level;
    return level.find() && level.letsAim();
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
