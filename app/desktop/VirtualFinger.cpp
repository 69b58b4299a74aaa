/*
 * Feeds made-up touches to the engine's touch dispatcher, so that other input takes the same path
 * as a finger. Two gestures have separate state: an aiming touch, driven by hold(), nudge() and
 * lift(), and a drag, which drag() queues and step() plays out with at most one event per call.
 * The aiming touch shares its finger id with the mouse, so its methods ask the dispatcher whether
 * that touch is active before relying on holding_.
 */
#include "app/desktop/VirtualFinger.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace {

engine::TouchDispatcher* touches() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

}  // namespace

void VirtualFinger::hold(const engine::Vec2& point) {
    if (holding_ && !touches()->isTouchActive(kAimFinger))
        holding_ = false;  // the dispatcher ended it (a lost touch, a new scene)
    if (!holding_) {
        if (touches()->isTouchActive(kAimFinger))
            return;  // the mouse has the finger
        touches()->touchBegan(kAimFinger, point);
        holding_ = true;
        held_ = point;
        return;
    }
    if (point == held_)
        return;
    touches()->touchMoved(kAimFinger, point);
    held_ = point;
}

void VirtualFinger::nudge() {
    // Repeats the move at the unchanged point, which hold() would leave out.
    if (holding_ && touches()->isTouchActive(kAimFinger))
        touches()->touchMoved(kAimFinger, held_);
}

void VirtualFinger::lift(const engine::Vec2& point) {
    if (!holding_)
        return;
    // Cleared before the check below, so that a touch the dispatcher has already ended leaves no
    // held state behind.
    holding_ = false;
    if (!touches()->isTouchActive(kAimFinger))
        return;
    // The touch is moved to the lifting point first, so that it has arrived there before it ends.
    if (!(point == held_))
        touches()->touchMoved(kAimFinger, point);
    touches()->touchEnded(kAimFinger, point);
}

int VirtualFinger::freeFinger() const {
    return touches()->isTouchActive(kAimFinger) ? kSpareFinger : kAimFinger;
}

void VirtualFinger::tap(const engine::Vec2& point) {
    touches()->tap(freeFinger(), point);
}

void VirtualFinger::drag(const engine::Vec2& from, const engine::Vec2& by) {
    // Only a new drag picks a finger and a start. One under way keeps both and has its end pushed
    // further: if 120 units are asked for twice and the finger has covered 60 in between, the
    // steps are rebuilt from 60 to 240.
    if (dragSteps_.empty()) {
        dragFinger_ = freeFinger();
        dragAt_ = from;
        dragEnd_ = from;
    }
    dragEnd_ = dragEnd_ + by;
    dragSteps_.clear();
    for (int i = 1; i <= kDragSteps; ++i)
        dragSteps_.push_back(dragAt_ + (dragEnd_ - dragAt_) * (static_cast<float>(i) / kDragSteps));
    // Two frames at rest before the lift (a list forgets the finger's speed on the second), so
    // that the list stops where the drag ends instead of gliding on.
    dragSteps_.push_back(dragEnd_);
    dragSteps_.push_back(dragEnd_);
}

void VirtualFinger::step() {
    if (dragSteps_.empty())
        return;
    engine::TouchDispatcher* dispatcher = touches();
    // The first call only puts the finger down and uses up no step, so the touch begins at the
    // starting point before it moves.
    if (!dragDown_) {
        dispatcher->touchBegan(dragFinger_, dragAt_);
        dragDown_ = true;
        return;
    }
    const engine::Vec2 next = dragSteps_.front();
    dragSteps_.pop_front();
    // The last queued point becomes the lift instead of a move, and an empty queue tells drag()
    // that the next request starts afresh.
    if (dragSteps_.empty()) {
        dispatcher->touchEnded(dragFinger_, next);
        dragDown_ = false;
        return;
    }
    if (!(next == dragAt_))
        dispatcher->touchMoved(dragFinger_, next);
    dragAt_ = next;
}
