#pragma once

#include "engine/input/InputLog.h"
#include "engine/input/InputObserver.h"

namespace engine {

class Director;

// Records the input given to the director's touch and key dispatchers from outside, with the
// frame it arrived on, into an input log. Watches from construction until destruction (or
// stop()); the director must outlive it.
class InputRecorder : public InputObserver {
public:
    explicit InputRecorder(Director* director);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Stops watching and closes the log at the director's frame count.
    void stop();
    InputLog& log() { return log_; }

    void onInput(InputKind kind, int id, const Vec2& location) override;

private:
    Director* director_;
    InputLog log_;
    bool watching_ = true;
};

}  // namespace engine
