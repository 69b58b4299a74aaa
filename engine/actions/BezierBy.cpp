/*
 * Moves a node along a cubic curve that begins at offset (0, 0). Each update adds the curve's
 * offset to the position recorded at the start, so rounding errors don't build up over frames.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->setDuration(duration);
    action->config_ = config;
    return autoreleased(action, true);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

static float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    // The four weights sum to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so 0, 80, 80, 80 gives
    // 70.
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

void BezierBy::update(float t) {
    if (!target_)
        return;
    const BezierConfig& k = relativeConfig();
    float x = bezierAt(0, k.controlPoint1.x, k.controlPoint2.x, k.endPosition.x, t);
    float y = bezierAt(0, k.controlPoint1.y, k.controlPoint2.y, k.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}

}  // namespace engine
