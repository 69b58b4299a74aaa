#pragma once

#include <vector>

#include "board/Shoot.h"
#include "engine/core/RefPtr.h"

class b2World;

// The end of a level waits until no falling or thrown bubble is left, but a bubble can come to
// rest outside every collector (on the floor, on a rim, on a fuzzball) and would hold the end
// forever. Each end check hands its interval here: a falling bubble that moves slower than
// kRestSpeed gathers rest time, and one that has rested kMaxRest seconds, or has been watched
// for kMaxWatch seconds in all, leaves the board as if collected, without points.
class FallWatch {
public:
    static constexpr float kRestSpeed = 0.5f;  // metres per second
    static constexpr float kMaxRest = 2.0f;    // seconds
    static constexpr float kMaxWatch = 10.0f;  // seconds

    // Looks at every falling bubble of the world; returns how many it took off the board.
    int update(b2World* world, float interval);

private:
    struct Watched {
        engine::RefPtr<Shoot> bubble;
        float rest = 0;
        float watched = 0;
    };
    Watched& watch(Shoot* bubble);
    void forgetGone();

    std::vector<Watched> watched_;
};
