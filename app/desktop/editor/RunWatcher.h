#pragma once

#include <functional>
#include <string>

namespace engine {
class SdlBackend;
}

// Plays a replay or a bot's run in the window for a person to watch, frame for frame as the
// headless run plays it (1/60 s of game time each frame, the same input at the same frames), so
// its result line and hash are the headless run's. The person's mouse and keys never reach the
// game; the keys steer the watching instead: Space pauses, period steps one frame while paused,
// minus and plus halve and double the speed (x0.25 to x8), Escape or closing the window stops.
// A counter in the corner shows the frame, the speed and the pause.
class RunWatcher {
public:
    static constexpr double kSlowest = 0.25;
    static constexpr double kFastest = 8;

    struct Speed {
        double factor = 1;
        bool paused = false;
        bool stepOnce = false;
        bool stop = false;
        // Handles one key of the watcher's; false when the key is not one of them.
        bool handleKey(int sdlKey);
    };

    // Runs until `frames` game frames have run (0: no limit), the director is asked to end or the
    // person stops; `beforeFrame` runs before each game frame, as the headless loop runs it.
    // Returns the game frames run.
    static unsigned run(engine::SdlBackend& backend, unsigned frames, const std::function<void()>& beforeFrame);
    // A level's game scene is the running scene.
    static bool levelShown();
};
