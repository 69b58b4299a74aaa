/*
 * Plays a retained inner action through a curve: starting and stopping reach both actions, while
 * the wrapper alone keeps the time.
 */
#include "engine/actions/ActionEase.h"

#include "engine/core/Check.h"

namespace engine {

ActionEase::~ActionEase() {
    if (inner_)
        inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!ENGINE_CHECK(action != nullptr, "ActionEase: null action to ease"))
        return false;
    action->retain();
    inner_ = action;
    setDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The inner action is never stepped, so its own elapsed time stays at 0 and its isDone plays
    // no part.
    inner_->update(ease(t));
}

}  // namespace engine
