#pragma once

#include <SDL.h>

class DesktopControls;

// The keyboard (and the mouse wheel) of the desktop program, as requests to the controls:
//   Left/Right or A/D   turn the aim in a level (Shift: slowly); move the focus elsewhere
//   Up/Down             move the focus between buttons
//   Space, Enter        shoot; press the focused button
//   Tab                 swap the ready bubbles
//   1, 2, 3             use a prop
//   P                   pause the level
//   Page Up/Down, wheel scroll the level map
// Escape and Backspace stay the engine's back key (SdlEventTranslator). A mouse button hands
// the game back to the mouse.
class KeyboardInput {
public:
    explicit KeyboardInput(DesktopControls& controls) : controls_(controls) {}

    // True when the event was a key or wheel turn taken here.
    bool handle(const SDL_Event& event);

private:
    bool keyDown(const SDL_KeyboardEvent& key);
    bool keyUp(const SDL_KeyboardEvent& key);
    void updateTurning();

    DesktopControls& controls_;
    bool left_ = false;
    bool right_ = false;
    bool fine_ = false;
};
