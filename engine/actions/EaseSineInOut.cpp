/*
 * Bends a wrapped action's progress along half a cosine wave: 0.25 gives about 0.15, 0.5 stays 0.5
 * and 0.75 gives about 0.85.
 */
#include "engine/actions/EaseSineInOut.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ease = new EaseSineInOut();
    return autoreleased(ease, ease->initWithAction(action));
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(t * 2 * kHalfPi) - 1);
}

}  // namespace engine
