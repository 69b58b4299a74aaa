/*
 * Replays a log against a live director with one cursor into the event list. Each frame drains it
 * in two steps: deliverBeforeFrame() gives the events marked before, then the scheduled update
 * gives those marked in. Events go through the dispatchers' ordinary entry points, so receivers
 * get them as they get live input.
 */
#include "engine/input/InputPlayer.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

InputPlayer::InputPlayer(Director* director, const InputLog& log) : director_(director), log_(log) {
    director_->getScheduler()->scheduleUpdate(this, kInFramePriority, false,
                                              [this](float) { deliver(true); });
}

// The scheduled callback captures this, so it must not outlive the player.
InputPlayer::~InputPlayer() {
    if (Director* director = Director::getExistingInstance())
        director->getScheduler()->unscheduleUpdate(this);
}

void InputPlayer::deliverBeforeFrame() {
    deliver(false);
}

// Stops at the first event of another frame or side. With events at "130 before" and "130 in",
// deliver(false) gives the first and deliver(true) the second. An event whose moment is missed
// holds back all later ones.
void InputPlayer::deliver(bool inFrame) {
    const unsigned frame = director_->getTotalFrames();
    while (next_ < log_.events.size() && log_.events[next_].frame == frame &&
           log_.events[next_].inFrame == inFrame) {
        give(log_.events[next_]);
        ++next_;
    }
}

void InputPlayer::give(const InputLogEvent& event) {
    TouchDispatcher* touches = director_->getTouchDispatcher();
    const Vec2 at(event.x, event.y);
    switch (event.kind) {
        case InputKind::Began:
            touches->touchBegan(event.id, at);
            break;
        case InputKind::Moved:
            touches->touchMoved(event.id, at);
            break;
        case InputKind::Ended:
            touches->touchEnded(event.id, at);
            break;
        case InputKind::Cancelled:
            touches->touchCancelled(event.id, at);
            break;
        case InputKind::Back:
            director_->getKeypadDispatcher()->dispatchBackKey();
            break;
        case InputKind::Menu:
            director_->getKeypadDispatcher()->dispatchMenuKey();
            break;
    }
}

}  // namespace engine
