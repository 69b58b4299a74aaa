/*
 * Converts a curve of absolute points into offsets from the node's position at each start, then
 * leaves the movement to the inherited update.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->setDuration(duration);
    action->absolute_ = config;
    return autoreleased(action, true);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 start = target->getPosition();
    // absolute_ stays unchanged, so a restart elsewhere still ends at the same point: end x 100
    // from x 30 becomes 70.
    config_.controlPoint1 = absolute_.controlPoint1 - start;
    config_.controlPoint2 = absolute_.controlPoint2 - start;
    config_.endPosition = absolute_.endPosition - start;
}

}  // namespace engine
