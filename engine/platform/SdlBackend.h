#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/SdlEventTranslator.h"

namespace engine {

class Director;
class FrameTimeReport;
class GlesRenderer;
class Renderer;
class SdlRenderer;

// The desktop's stand-in for a phone: an SDL window whose size in pixels is the screen, drawing
// through SdlRenderer, input through SdlEventTranslator, and the frame loop that drives
// Director::mainLoop. Destroy it before the director.
class SdlBackend {
public:
    struct Config {
        int width = 540;
        int height = 960;
        std::string title = "Bubble";
        bool hidden = false;  // screenshots need no visible window
        bool vsync = true;
        // Positive: every frame hands the game this time, whatever the clock measured, so that
        // the run replays exactly (the game slows down when the machine cannot keep up).
        float fixedFrameTime = 0;
        // The window's icon (a PNG file); "" keeps the system's default.
        std::string iconPath;
        // Whether a failed open() writes its reason to the log; a program that explains the
        // failure itself reads failure() and failureDetail() instead.
        bool logFailure = true;
        // Draw with an OpenGL ES 2 context and GlesRenderer (the renderer of the Android
        // library) instead of an SDL_Renderer.
        bool gles = false;
    };

    // Why open() failed.
    enum class Failure { None, NoVideoDevice, NoWindow, NoRenderer };

    // Longest frame time handed to the game: after a stall (a dragged window, a debugger) the
    // game takes one long step of this size instead of jumping by the whole pause.
    static constexpr float kMaxFrameTime = 0.1f;

    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and its renderer and gives the director the window's size in pixels as its
    // frame size; the design resolution and its policy are the application's. False (with a log
    // line) when there is no video device.
    bool open(const Config& config);
    Failure failure() const { return failure_; }
    const std::string& failureDetail() const { return failureDetail_; }

    // Full screen on the window's display and back to the window it was (F11). The director gets
    // the new frame size and onFrameResized is called, as for any resize.
    void toggleFullScreen();
    bool isFullScreen() const;
    // Runs frames until the window is closed or the director is asked to end, at most
    // `maxFrames` frames when that is positive. Returns the number of frames run. A frame that
    // would draw exactly what the last one drew is neither drawn nor presented; the game still
    // runs every frame at the animation interval (what moves moves at 60 frames a second, and a
    // fixed frame time is handed over frame by frame as before), and the loop sleeps between.
    unsigned run(unsigned maxFrames = 0);
    // Frames presented by run() so far.
    unsigned presentedFrames() const { return presentedFrames_; }
    // Gets every frame's time (the game's frame, drawing and presenting; not the sleep) and
    // draw calls while set; null stops it.
    void setFrameTimeReport(FrameTimeReport* report) { frameTimes_ = report; }
    // Renders `frames` frames of 1/60 s into an off-screen picture of the window's size and writes
    // it as PNG. False (with a log line) when any step fails.
    // `beforeFrame`, when given, runs before each frame (a replay's input). With `keepFrame`, the
    // picture is the last frame for which it answered true (the last frame when it never did).
    bool renderScreenshot(unsigned frames, const std::string& pngPath, const std::function<void()>& beforeFrame = {},
                          const std::function<bool()>& keepFrame = {});

    // Shows the frame drawn since the last call, if one was (an idle frame is not presented);
    // true when one was shown.
    bool presentIfDrawn();

    // Handles pending events; false once quitting was asked for.
    bool pumpEvents();

    SdlEventTranslator& events() { return *events_; }
    // The SDL renderer; null with Config::gles.
    SdlRenderer* renderer() const { return renderer_.get(); }
    // The renderer the frames are drawn with, whichever it is.
    Renderer* activeRenderer() const;
    SDL_Window* window() const { return window_; }

    // Set by the application: the window was minimised / is coming back.
    std::function<void()> onEnteredBackground;
    std::function<void()> onWillEnterForeground;
    // Called after a resize has given the director its new frame size (pixels); the director
    // fits the design resolution it has into it with the policy it has.
    std::function<void(int, int)> onFrameResized;

private:
    void updateFrameSize();
    bool fail(Failure failure, const char* what, bool logIt);
    void setIcon(const std::string& pngPath);
    void waitForNextFrame(Uint64 frameStart) const;
    void close();
    bool openGles(bool vsync, bool logFailure);
    bool readBack(int width, int height, SDL_Surface* into);

    Director* director_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SDL_GLContext glContext_ = nullptr;
    std::unique_ptr<GlesRenderer> gles_;
    std::unique_ptr<SdlEventTranslator> events_;
    bool videoStarted_ = false;
    float fixedFrameTime_ = 0;
    unsigned presentedFrames_ = 0;
    FrameTimeReport* frameTimes_ = nullptr;
    Failure failure_ = Failure::None;
    // The window's size before full screen, to go back to.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    std::string failureDetail_;
};

}  // namespace engine
