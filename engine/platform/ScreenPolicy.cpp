/*
 * Picks the resolution policy from the frame's shape and hands it to the director: 720 x 1280
 * gives 1.78 and fixed width, 768 x 1024 gives 1.33 and fixed height.
 */
#include "engine/platform/ScreenPolicy.h"

namespace engine {

ResolutionPolicy ScreenPolicy::choose(float frameWidth, float frameHeight) {
    // The negated form also catches NaN, and keeps zero out of the division.
    if (!(frameWidth > 0) || !(frameHeight > 0))
        return ResolutionPolicy::FixedWidth;
    float ratio = frameHeight / frameWidth;
    return static_cast<double>(ratio) > 1.6 ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight;
}

void ScreenPolicy::apply(Director* director, float frameWidth, float frameHeight) {
    director->setFrameSize(frameWidth, frameHeight);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, choose(frameWidth, frameHeight));
}

}  // namespace engine
