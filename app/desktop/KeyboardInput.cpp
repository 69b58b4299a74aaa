/*
 * Translates SDL key, wheel and mouse button events into calls on DesktopControls. The turning
 * keys and Shift have a held state that keyDown() sets, keyUp() clears and updateTurning() passes
 * on; the other keys act on the press alone. handle() returns true for an event it took and false
 * for one that is left to others, as with a mouse button, which it only reports to the controls.
 */
#include "app/desktop/KeyboardInput.h"

#include "app/desktop/DesktopControls.h"
#include "app/desktop/MapScroll.h"

namespace {

bool isLeft(SDL_Keycode key) {
    // These are key codes, not scancodes, so A and D are found wherever the player's keyboard
    // layout puts those letters.
    return key == SDLK_LEFT || key == SDLK_a;
}

bool isRight(SDL_Keycode key) {
    return key == SDLK_RIGHT || key == SDLK_d;
}

bool isShift(SDL_Keycode key) {
    return key == SDLK_LSHIFT || key == SDLK_RSHIFT;
}

// 1 to 3 for the prop keys (top row or keypad), else 0.
int propSlot(SDL_Keycode key) {
    // The digit codes are consecutive, so the difference from the first gives the slot: the 2 key
    // is 1 above SDLK_1 and yields 2. The keypad digits have a separate range of their own.
    if (key >= SDLK_1 && key <= SDLK_3)
        return static_cast<int>(key - SDLK_1) + 1;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_3)
        return static_cast<int>(key - SDLK_KP_1) + 1;
    return 0;
}

}  // namespace

bool KeyboardInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return keyDown(event.key);
        case SDL_KEYUP:
            return keyUp(event.key);
        case SDL_MOUSEWHEEL: {
            // With a flipped direction SDL reports the opposite sign, which is undone here. One
            // notch towards the player is then -1 and scrolls by +120.
            const float notches = static_cast<float>(
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            // Turning the wheel towards you shows what lies further down the list.
            controls_.scroll(-notches * MapScroll::kNotch);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            controls_.mouseTakesOver();
            return false;  // the mouse's own touch follows
        default:
            return false;
    }
}

bool KeyboardInput::keyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    // Held, the directions repeat (through a list of buttons); nothing else does.
    if (isLeft(code) || isRight(code)) {
        // Or-ed with the old value so that pressing one direction does not drop the other: with
        // Left held, pressing Right leaves both set.
        left_ = left_ || isLeft(code);
        right_ = right_ || isRight(code);
        updateTurning();
        controls_.moveFocus(isLeft(code) ? -1 : 1, 0);
        return true;
    }
    if (code == SDLK_UP || code == SDLK_DOWN) {
        controls_.moveFocus(0, code == SDLK_UP ? 1 : -1);
        return true;
    }
    if (isShift(code)) {
        fine_ = true;
        updateTurning();
        return true;
    }
    if (code == SDLK_PAGEUP || code == SDLK_PAGEDOWN) {
        controls_.scrollPages(code == SDLK_PAGEDOWN ? 1 : -1);
        return true;
    }
    const int slot = propSlot(code);
    const bool known = slot > 0 || code == SDLK_SPACE || code == SDLK_RETURN || code == SDLK_KP_ENTER ||
                       code == SDLK_TAB || code == SDLK_p;
    if (!known)
        return false;
    // Tested after `known`, so that the repeats of a key handled here still count as taken
    // although they do nothing; holding Space presses once.
    if (key.repeat)
        return true;
    if (slot > 0) {
        controls_.useProp(slot);
    } else if (code == SDLK_TAB) {
        controls_.swap();
    } else if (code == SDLK_p) {
        controls_.pause();
    } else {
        controls_.press();
    }
    return true;
}

bool KeyboardInput::keyUp(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    // Only keys with a held state are taken on release. Letting go of Space or Tab returns false
    // even though the press was taken.
    if (isLeft(code))
        left_ = false;
    else if (isRight(code))
        right_ = false;
    else if (isShift(code))
        fine_ = false;
    else
        return false;
    updateTurning();
    return true;
}

void KeyboardInput::updateTurning() {
    // Right alone gives 1, left alone -1, and both together 0, so opposite keys stop the turn
    // until one is released.
    controls_.setTurning(static_cast<float>(right_) - static_cast<float>(left_), fine_);
}
