#pragma once

#include <SDL.h>

#include <functional>

#include "engine/core/Geometry.h"

namespace engine {

class Director;

// Turns SDL events into the engine's input: the left mouse button is finger 0 (down, drag, up)
// in design coordinates; Escape, Backspace and the Android back key are the back key; F1 and the
// Menu key are the menu key; F11 asks for full screen and back. Window events become the hooks
// below, which the backend sets.
//
// The window is in the background (the phone's app moved away) while it is minimised or has lost
// the keyboard focus; it comes back when it is neither.
class SdlEventTranslator {
public:
    static constexpr int kMouseTouchId = 0;

    explicit SdlEventTranslator(Director* director);

    // Target pixels per window unit on each axis (high-DPI windows report mouse positions in
    // window units, while the director's frame size is in pixels).
    void setPixelRatio(float x, float y);
    Vec2 windowToDesign(int windowX, int windowY) const;

    // Handles one event; false when it was not for us.
    bool handle(const SDL_Event& event);

    bool isQuitRequested() const { return quitRequested_; }
    bool isTouching() const { return touching_; }

    // The window's drawable area changed (width and height in window units).
    std::function<void(int, int)> onResized;
    // The window was minimised or lost the focus / is back (or the system moved the app away and
    // back).
    std::function<void()> onEnteredBackground;
    std::function<void()> onWillEnterForeground;
    // The device lost its textures (SDL_RENDER_DEVICE_RESET).
    std::function<void()> onRenderDeviceReset;
    // F11: full screen on or off.
    std::function<void()> onToggleFullScreen;
    // Sees every event first (a program's own keys, game controllers, the wheel); true when it
    // took the event, which the translator then leaves alone.
    std::function<bool(const SDL_Event&)> inputFilter;

private:
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    // Moves to the background or back as `minimised_` and `unfocused_` say.
    void followWindowState();
    void cancelTouch();

    Director* director_;
    float pixelRatioX_ = 1, pixelRatioY_ = 1;
    bool touching_ = false;
    Vec2 lastTouch_;
    bool inBackground_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
