/*
 * Turns a destination into an offset when the action starts, then leaves the blending to
 * MoveBy::update, which reads delta_.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->setDuration(duration);
    action->end_ = position;
    return autoreleased(action, true);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

}  // namespace engine
