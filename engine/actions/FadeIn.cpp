/*
 * Sets opacity from progress alone, ignoring what the target had before: t 0.5 rounds 127.5 up to
 * 128.
 */
#include "engine/actions/FadeIn.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->setDuration(duration);
    return autoreleased(action, true);
}

void FadeIn::update(float t) {
    if (target_)
        target_->setOpacity(static_cast<uint8_t>(std::lround(255 * t)));
}

}  // namespace engine
