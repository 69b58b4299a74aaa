#pragma once

#include <string>

namespace engine {

// How a keyframe's values move towards the next key's. "step" holds the key's values until the
// next key; the others are the usual curves over t in [0, 1].
enum class Easing {
    Linear,
    Step,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackIn,
    BackOut,
    BackInOut,
};

// The eased progress for t in [0, 1] (t is clamped). Back curves overshoot below 0 or above 1.
float applyEasing(Easing easing, float t);
// File names of the curves ("linear", "step", "sineIn", ...). False for an unknown name.
bool easingFromName(const std::string& name, Easing& out);
const char* easingName(Easing easing);

}  // namespace engine
