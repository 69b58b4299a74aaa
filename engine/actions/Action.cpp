/*
 * Binds actions to a node and turns time into update(t) calls. Starting rewinds the action,
 * stepping advances it, and isDone is meaningful after a step. Stopping clears only the current
 * target; the original one stays readable.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInterval::setDuration(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const {
    return elapsed_ >= duration_;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // A zero duration goes straight to 1 without dividing, and overshoot is clamped: 0.55 s of 0.5
    // s gives t = 1.
    update(duration_ > 0 ? std::min(1.0f, std::max(0.0f, elapsed_ / duration_)) : 1.0f);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    done_ = true;
    update(1);
}

}  // namespace engine
