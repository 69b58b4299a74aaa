/*
 * Blends the three colour channels separately, from the tint read at start to end_.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->setDuration(duration);
    action->end_ = color;
    return autoreleased(action, true);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_)
        return;
    // The difference is an int, so a channel can fall too: 200 to 100 at t 0.5 gives 150. lround
    // rounds to nearest where the cast alone would truncate.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    target_->setColor(Color3B(mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)));
}

}  // namespace engine
