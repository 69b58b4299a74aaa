#pragma once

#include <SDL.h>

#include <map>
#include <string>

class DesktopControls;

// Game controllers through SDL's game controller API and its mapping database (SDL's own, the
// SDL_GAMECONTROLLERCONFIG variable, and a "gamecontrollerdb.txt" in the program's settings
// folder when there is one), as requests to the controls:
//   left stick, d-pad   turn the aim in a level; move the focus elsewhere (the stick scrolls a list)
//   a trigger held      turn slowly
//   A                   shoot; press the focused button; use the prop chosen
//   X                   swap the ready bubbles
//   shoulders           choose a prop (then A uses it)
//   B                   the back key
//   Start               pauses a level
// A controller plugged in while the game runs works at once; pulling one out stops what it was
// doing (a turn, a scroll) and leaves the game as it was.
class GamepadInput {
public:
    static constexpr Sint16 kDeadZone = 8000;
    static constexpr Sint16 kTriggerPressed = 8000;
    // Units per second the stick scrolls a list at full tilt.
    static constexpr float kScrollSpeed = 1500;

    // Starts SDL's controller support (the controllers present arrive as added events).
    // `mappingFile` ("" for none) adds mappings when it exists.
    GamepadInput(DesktopControls& controls, const std::string& mappingFile);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // True when the event was a controller's and taken here.
    bool handle(const SDL_Event& event);
    size_t openControllers() const { return controllers_.size(); }

private:
    void added(int deviceIndex);
    void removed(SDL_JoystickID id);
    void button(Uint8 button, bool down);
    void axis(Uint8 axis, Sint16 value);
    void updateTurning();

    DesktopControls& controls_;
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    float stickX_ = 0;
    float stickY_ = 0;
    bool dpadLeft_ = false;
    bool dpadRight_ = false;
    bool fine_ = false;
};
