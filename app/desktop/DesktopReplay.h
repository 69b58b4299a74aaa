#pragma once

#include <functional>
#include <string>

struct DesktopOptions;

namespace engine {
class HeadlessBackend;
class InputLog;
}  // namespace engine

// The desktop program's --record and --replay. A level run is a pure function of the level
// file, the seed, the screen size, the frame time and the input given to the dispatchers, so a
// log of that input with the rest in its header plays the run again exactly:
//   bubble --level N --seed S [--headless --frames F] --record FILE
//   bubble --headless --replay FILE [--record FILE]
// Every recorded or replayed run hands the game the fixed frame time 1/60 s (a window too: it
// slows the game down rather than skip when the machine falls behind) and drives the engine's
// millisecond clock from the frame count. Each prints one JSON line of its result at the end,
// a window's too, so that a person's run can be set beside its replay.
class DesktopReplay {
public:
    // The frame time of every recorded or replayed run.
    static constexpr float kFrameTime = 1.0f / 60;

    // --replay: reads the log and takes the level, seed, size and frames from it into `options`,
    // with a fresh save folder holding the save the log was recorded with. False with a message
    // on stderr when the log is unreadable or malformed.
    static bool load(DesktopOptions& options);
    // The part of load() that reads the log's header: the level, seed, size and frames into
    // `options`, or false with `why` and `options` unchanged.
    static bool readHeader(const engine::InputLog& log, DesktopOptions& options, std::string& why);
    // --record, once the save folder is known and before the game starts: the save the run
    // starts from goes into the log's header (coins, props and progress shape a level run).
    static void takeSave();
    // After the game's files are found: false with a message on stderr when the level file is
    // not the one the log was recorded on.
    static bool checkLevelFile();
    // Before the game starts: the engine's millisecond clock follows the frames.
    static void useFrameClock();
    // Before the first frame: the log's input and the recorder when the options ask for them.
    // `backend` is null for a window.
    static void start(const DesktopOptions& options, engine::HeadlessBackend* backend);
    // What a loop other than the headless one runs before each frame of a replay (the log's
    // input for that frame); empty when no replay plays.
    static std::function<void()> beforeFrame();
    // After the last frame: writes the recorded log and prints the run's result. False when the
    // log could not be written.
    // `skill` names the bot that played ("" for a person or a replay).
    static bool finish(const DesktopOptions& options, unsigned frames, const std::string& skill = "");

    // After the game has shut down: the system clock again, and the replay's own save folder goes.
    static void cleanUp();

    static bool isAsked(const DesktopOptions& options);
};
