#include "app/desktop/DesktopControls.h"

#include <memory>

#include "app/desktop/MapScroll.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Widget.h"

namespace {

std::unique_ptr<DesktopControls>& slot() {
    static std::unique_ptr<DesktopControls> controls;
    return controls;
}

}  // namespace

DesktopControls* DesktopControls::start() {
    if (!slot()) {
        slot().reset(new DesktopControls());
        DesktopControls* self = slot().get();
        // After the game's own update, where a replay gives back input that came inside a frame.
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            self, engine::InputPlayer::kInFramePriority, false, [self](float dt) { self->step(dt); });
    }
    return slot().get();
}

DesktopControls* DesktopControls::current() {
    return slot().get();
}

void DesktopControls::stop() {
    if (!slot())
        return;
    if (engine::Director* director = engine::Director::getExistingInstance())
        director->getScheduler()->unscheduleUpdate(slot().get());
    slot().reset();
}

void DesktopControls::look() {
    const bool inLevel = aim_.find();
    focus_.refresh();
    // A dialog over the level covers its pause button: the keys then work the dialog.
    levelPlay_ = inLevel && focus_.canPress(aim_.pauseButton());
    if (!levelPlay_)
        propChoice_ = 0;
}

void DesktopControls::step(float dt) {
    finger_.step();
    // Held scrolling: one drag after the other, each of this long a stretch of the scroll.
    constexpr float kScrollStretch = 0.15f;
    if (scrolling_ != 0 && !finger_.isDragging())
        MapScroll::scroll(finger_, scrolling_ * kScrollStretch);
    // While only the mouse plays, the screen need not be asked for its buttons every frame.
    if (!aiming_ && turning_ == 0 && propChoice_ == 0 && !focus_.isShown() && !finger_.isHolding())
        return;
    look();
    if (levelPlay_) {
        stepLevel(dt);
        markChoice();
        return;
    }
    letGoOfAim();
    focus_.mark(focus_.isShown() ? focus_.focused() : nullptr);
}

void DesktopControls::stepLevel(float dt) {
    if (turning_ != 0) {
        aim_.turn(turning_ * (fine_ ? LevelAim::kFineTurnSpeed : LevelAim::kTurnSpeed) * dt);
        aiming_ = true;
    }
    if (!aiming_ || !aim_.letsAim())
        return;
    const bool rested = finger_.isHolding();
    finger_.hold(aim_.aimPoint());
    // A prop put on the bubble switches the guide off under the resting finger: moving on the
    // spot shows it again, once.
    if (rested && !aim_.guideShows() && !nudged_) {
        finger_.nudge();
        nudged_ = true;
    } else if (aim_.guideShows()) {
        nudged_ = false;
    }
}

void DesktopControls::markChoice() {
    // A slot without props is covered by its buy button, which a tap there presses: that is framed.
    focus_.mark(propChoice_ > 0 ? focus_.at(aim_.propSlotPoint(propChoice_)) : nullptr);
}

void DesktopControls::letGoOfAim() {
    if (!finger_.isHolding())
        return;
    // Lifted beside the launcher it shoots nothing; with the level gone it is lifted where it is.
    finger_.lift(aim_.hud() ? aim_.restPoint() : finger_.heldAt());
}

void DesktopControls::setTurning(float amount, bool fine) {
    turning_ = amount;
    fine_ = fine;
}

void DesktopControls::press() {
    look();
    if (levelPlay_) {
        pressInLevel();
        return;
    }
    if (!focus_.isShown() || !focus_.focused()) {
        focus_.show();
        return;
    }
    finger_.tap(focus_.focused()->press);
}

void DesktopControls::pressInLevel() {
    aiming_ = true;
    if (propChoice_ > 0) {
        const int chosen = propChoice_;
        propChoice_ = 0;
        useProp(chosen);
        return;
    }
    if (!aim_.letsAim())
        return;
    finger_.hold(aim_.aimPoint());
    finger_.lift(aim_.aimPoint());
}

void DesktopControls::swap() {
    look();
    if (!levelPlay_)
        return;
    aiming_ = true;
    // Lifted on the launcher it swaps (and shoots nothing); a free finger taps the launcher.
    if (finger_.isHolding()) {
        finger_.lift(aim_.launcherPoint());
    } else {
        finger_.tap(aim_.launcherPoint());
    }
}

void DesktopControls::useProp(int slot) {
    look();
    if (!levelPlay_)
        return;
    aiming_ = true;
    // A tap on the slot, whatever covers it: with none left, the buy button there takes it.
    if (aim_.propSlot(slot))
        finger_.tap(aim_.propSlotPoint(slot));
}

void DesktopControls::chooseProp(int step) {
    look();
    if (!levelPlay_)
        return;
    propChoice_ = (propChoice_ + step + LevelAim::kPropSlots + 1) % (LevelAim::kPropSlots + 1);
    markChoice();
}

void DesktopControls::pause() {
    look();
    if (levelPlay_)
        back();
}

void DesktopControls::back() {
    engine::Director::getInstance()->getKeypadDispatcher()->dispatchBackKey();
}

void DesktopControls::moveFocus(int dx, int dy) {
    look();
    if (levelPlay_)
        return;
    if (!focus_.isShown() || !focus_.focused()) {
        focus_.show();
    } else if (!focus_.move(dx, dy) && dy != 0) {
        // Past the last row shown: the list brings up the next one.
        MapScroll::scroll(finger_, dy < 0 ? MapScroll::kNotch : -MapScroll::kNotch);
    }
    showWholly(focus_.focused());
    focus_.mark(focus_.focused());
}

void DesktopControls::showWholly(const engine::TouchTargets::Target* target) {
    if (!target || !target->clip)
        return;
    // A row cut by its list's edge: the list scrolls it in, with a little room to spare.
    constexpr float kRoom = 12;
    const float below = target->shown.getMinY() - target->area.getMinY();
    const float above = target->area.getMaxY() - target->shown.getMaxY();
    if (below > 0)
        MapScroll::scroll(finger_, below + kRoom);
    else if (above > 0)
        MapScroll::scroll(finger_, -(above + kRoom));
}

void DesktopControls::scroll(float units) {
    MapScroll::scroll(finger_, units);
}

void DesktopControls::scrollPages(float pages) {
    MapScroll::scrollPages(finger_, pages);
}

void DesktopControls::mouseTakesOver() {
    look();
    letGoOfAim();
    aiming_ = false;
    propChoice_ = 0;
    focus_.hide();
    focus_.mark(nullptr);
}
