#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// What can enter the game from outside: a finger's phases and the two keys.
enum class InputKind { Began, Moved, Ended, Cancelled, Back, Menu };

// Watches the input that enters the touch and key dispatchers from outside (a backend, a test,
// a player bot), before it is delivered. Calls the dispatchers make to themselves or that
// receivers make while an event is being delivered are not reported: they follow from the
// outside input and happen again when that input is given again, which is what lets a log of
// the reported input replay a run.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // `id` and `location` (design coordinates) are 0 for the keys.
    virtual void onInput(InputKind kind, int id, const Vec2& location) = 0;
};

}  // namespace engine
