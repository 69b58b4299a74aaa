/*
 * Multiplies each axis's starting scale by its factor, blending linearly: scale 2 with factor 3 is
 * 4 at t 0.5 and 6 at the end.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->setDuration(duration);
    action->byX_ = scaleX;
    action->byY_ = scaleY;
    return autoreleased(action, true);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so running the action again multiplies the scale reached so far.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!target_)
        return;
    target_->setScaleX(startX_ + (startX_ * byX_ - startX_) * t);
    target_->setScaleY(startY_ + (startY_ * byY_ - startY_) * t);
}

}  // namespace engine
