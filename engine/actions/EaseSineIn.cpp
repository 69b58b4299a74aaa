/*
 * Bends a wrapped action's progress along a quarter cosine wave: 0.5 gives about 0.29, while 0 and
 * 1 keep their values.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new EaseSineIn();
    return autoreleased(ease, ease->initWithAction(action));
}

float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * kHalfPi);
}

}  // namespace engine
