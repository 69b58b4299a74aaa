#pragma once

#include <cstddef>

#include "engine/input/InputLog.h"

namespace engine {

class Director;

// Gives the input of a log to the director's dispatchers again, each on its frame: the input
// that came before a frame from deliverBeforeFrame() (call it before each mainLoop), the input
// that came inside a frame from a per-frame update after the game's own (priority kInFramePriority),
// where the desktop's held finger and a player bot give theirs. The director must outlive it.
class InputPlayer {
public:
    static constexpr int kInFramePriority = 1;

    InputPlayer(Director* director, const InputLog& log);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    // The log's input that came before the frame about to run; after the last frame, the input
    // that came as the run ended.
    void deliverBeforeFrame();
    bool isDone() const { return next_ >= log_.events.size(); }

private:
    void deliver(bool inFrame);
    void give(const InputLogEvent& event);

    Director* director_;
    InputLog log_;
    size_t next_ = 0;
};

}  // namespace engine
