#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Director.h"

namespace engine {

// The phone's rule for fitting the 720 x 1280 design onto a screen: tall screens keep the design
// width, wide ones the design height.
class ScreenPolicy {
public:
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;

    // Fixed width when height / width, taken in single precision, exceeds 1.6 (compared in
    // double), so a 16:10 screen (ratio 1.600000023841858) counts as tall.
    static ResolutionPolicy choose(float frameWidth, float frameHeight);
    // Gives the director the frame size and the design resolution with the chosen policy.
    static void apply(Director* director, float frameWidth, float frameHeight);
};

}  // namespace engine
