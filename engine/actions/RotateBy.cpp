/*
 * Adds a share of delta_ to the rotation read at start: from 30 by 90, t 0.5 gives 75. Angles are
 * not wrapped, so 720 makes two turns.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->setDuration(duration);
    action->delta_ = degrees;
    return autoreleased(action, true);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine
