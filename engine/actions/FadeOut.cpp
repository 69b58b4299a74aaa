/*
 * Sets opacity from the progress still left, ignoring what the target had before: t 0.25 rounds
 * 191.25 down to 191.
 */
#include "engine/actions/FadeOut.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->setDuration(duration);
    return autoreleased(action, true);
}

void FadeOut::update(float t) {
    if (target_)
        target_->setOpacity(static_cast<uint8_t>(std::lround(255 * (1 - t))));
}

}  // namespace engine
