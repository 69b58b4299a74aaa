/*
 * Computes each position from the one read at start instead of adding to the current one, so
 * uneven frames add no drift and outside moves are overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->setDuration(duration);
    action->delta_ = delta;
    return autoreleased(action, true);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_)
        target_->setPosition(start_ + delta_ * t);
}

}  // namespace engine
