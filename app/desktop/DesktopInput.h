#pragma once

#include <memory>

class GamepadInput;
class KeyboardInput;
class WindowSettings;

namespace engine {
class SdlBackend;
}

// The window's keys, wheel and game controllers, hooked into the backend's event pump for as
// long as this object lives: each event goes to the keyboard or the controllers first, which
// turn it into the engine's own input through the desktop controls; what they leave goes on to
// the engine's translator (the mouse, Escape as the back key, F11). The window's size and place
// are followed into `window` (null: not followed). The scripted keys of KeyScript start too.
class DesktopInput {
public:
    DesktopInput(engine::SdlBackend& backend, WindowSettings* window);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    GamepadInput& gamepads() { return *gamepads_; }

private:
    engine::SdlBackend& backend_;
    std::unique_ptr<KeyboardInput> keyboard_;
    std::unique_ptr<GamepadInput> gamepads_;
};
