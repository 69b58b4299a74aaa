#pragma once

#include "engine/input/InputObserver.h"

namespace engine {

// Held by every entry point of the touch and key dispatchers while it runs. The outermost one
// is input from outside and is reported to the observer; one opened while another runs (a
// receiver giving input of its own, in either dispatcher, or a touch-down closing a lost touch)
// follows from that input and is not. One count for both dispatchers: the game has one director.
class InputEntry {
public:
    InputEntry(InputObserver* observer, InputKind kind, int id, const Vec2& location);
    ~InputEntry() { --depth_; }
    InputEntry(const InputEntry&) = delete;
    InputEntry& operator=(const InputEntry&) = delete;

private:
    static int depth_;
};

}  // namespace engine
