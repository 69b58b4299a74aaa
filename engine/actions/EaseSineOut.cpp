/*
 * Bends a wrapped action's progress along a quarter sine wave: 0.5 gives about 0.71, while 0 and 1
 * keep their values.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new EaseSineOut();
    return autoreleased(ease, ease->initWithAction(action));
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kHalfPi);
}

}  // namespace engine
