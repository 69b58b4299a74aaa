#pragma once

#include <functional>

#include "engine/scene/Renderer.h"

namespace engine {

class Director;

// Runs the game without a window or sound: nothing is drawn, the silent audio device records what
// would be played, and time advances by a fixed step per frame so that every run is the same.
// The scene is not walked for drawing at all unless setCountingDraws(true) asks for it (a test or
// benchmark that wants to know what would be drawn); the game's rules never depend on the walk.
// Destroy it before the director.
class HeadlessBackend {
public:
    // The frame size plays the role of the phone's screen, as the window's does on the desktop;
    // the design resolution and its policy are the application's.
    HeadlessBackend(float frameWidth, float frameHeight);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Runs up to `frames` frames of `dt` seconds; stops early when the director is asked to end.
    // Returns the number of frames run.
    unsigned run(unsigned frames, float dt = 1.0f / 60);

    // On: every frame walks the scene into the null renderer, which counts what would be drawn.
    void setCountingDraws(bool counting);
    bool isCountingDraws() const;
    const NullRenderer& renderer() const { return renderer_; }

    // Called before every frame's mainLoop, where a window's event pump would give its input
    // (a replayed input log, a player bot).
    std::function<void()> beforeFrame;

private:
    Director* director_;
    NullRenderer renderer_;
};

}  // namespace engine
