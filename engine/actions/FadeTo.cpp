/*
 * Blends opacity from the value read at start, not at creation, to end_. The difference is an int,
 * so fading down works: 200 to 100 at t 0.25 gives 175.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>
#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->setDuration(duration);
    action->end_ = opacity;
    return autoreleased(action, true);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_)
        target_->setOpacity(static_cast<uint8_t>(std::lround(start_ + (end_ - start_) * t)));
}

}  // namespace engine
