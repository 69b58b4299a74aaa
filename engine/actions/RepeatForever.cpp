/*
 * Passes frame time to a retained interval and restarts it whenever it reports done.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/core/Check.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    if (ENGINE_CHECK(action != nullptr, "RepeatForever::create: null action")) {
        action->retain();
        repeat->inner_ = action;
    }
    return autoreleased(repeat, action != nullptr);
}

RepeatForever::~RepeatForever() {
    if (inner_)
        inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // The inner step may have led to this action being stopped, so target_ is checked before a
    // restart.
    if (!target_ || !inner_->isDone())
        return;
    // Read before the restart begins a new round: 1.05 elapsed in a round of 1 carries 0.05 over.
    float over = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(target_);
    // A zero-length action would loop forever here; it simply runs once per frame.
    if (inner_->getDuration() > 0 && over > 0)
        inner_->step(over);
}

}  // namespace engine
