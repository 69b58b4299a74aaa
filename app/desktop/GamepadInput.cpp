/*
 * Turns SDL game controller events into calls on DesktopControls. handle() sorts them: device
 * events open and close controllers in a map keyed by instance id, and button and axis events are
 * taken only from ids in that map. Stick, d-pad and trigger state is one set shared by all open
 * controllers; updateTurning() combines it into the turn that lasts until the next change, while
 * presses become single requests. The constructor starts SDL's controller subsystem, and the
 * destructor stops it after closing the controllers.
 */
#include "app/desktop/GamepadInput.h"

#include <sys/stat.h>
#include <cmath>

#include "app/desktop/DesktopControls.h"
#include "app/desktop/MapScroll.h"
#include "engine/core/Log.h"

namespace {

// The stick's tilt beyond the dead zone, -1 to 1, or 0 inside it.
float tilt(Sint16 value) {
    // Widened to int first, because -32768 has no positive counterpart in 16 bits.
    if (std::abs(static_cast<int>(value)) < GamepadInput::kDeadZone)
        return 0;
    // Axis values run from -32768 to 32767, so the lowest one lands just under -1 and is clamped.
    // The dead zone is not subtracted: a value of 8000 gives about 0.24, so the tilt jumps from 0
    // to that at the zone's edge.
    return std::fmax(-1.0f, static_cast<float>(value) / 32767.0f);
}

bool fileExists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

GamepadInput::GamepadInput(DesktopControls& controls, const std::string& mappingFile) : controls_(controls) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::log("bubble: no game controller support: %s", SDL_GetError());
        return;
    }
    // Set only after a successful start, so that the destructor does not quit a subsystem this
    // object never started.
    started_ = true;
    if (fileExists(mappingFile) && SDL_GameControllerAddMappingsFromFile(mappingFile.c_str()) < 0)
        engine::log("bubble: the controller mappings in \"%s\" do not read: %s", mappingFile.c_str(),
                    SDL_GetError());
}

GamepadInput::~GamepadInput() {
    // The controllers have to be closed while the subsystem still runs, hence before the quit
    // below.
    for (auto& entry : controllers_)
        SDL_GameControllerClose(entry.second);
    controllers_.clear();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index; in the removed, button and axis events
            // it is the instance id. That is why added() looks the id up before it uses the map.
            added(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!controllers_.count(event.cbutton.which))
                return false;
            button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (!controllers_.count(event.caxis.which))
                return false;
            axis(event.caxis.axis, event.caxis.value);
            return true;
        default:
            return false;
    }
}

void GamepadInput::added(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device can be announced more than once. SDL counts each open of the same controller, and
    // the single close in removed() would then not release it.
    if (controllers_.count(id))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::log("bubble: the game controller cannot be opened: %s", SDL_GetError());
        return;
    }
    controllers_[id] = controller;
    engine::log("bubble: game controller \"%s\" connected", SDL_GameControllerName(controller));
}

void GamepadInput::removed(SDL_JoystickID id) {
    auto found = controllers_.find(id);
    if (found == controllers_.end())
        return;
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
    // Whatever it held stops: no aim turns on, no list scrolls on by itself.
    stickX_ = stickY_ = 0;
    dpadLeft_ = dpadRight_ = fine_ = false;
    // Clearing the fields alone would change nothing for the controls, which keep the last turn
    // they were given until they are told of a new one.
    updateTurning();
    controls_.setScrolling(0);
}

void GamepadInput::button(Uint8 button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
            const bool left = button == SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            (left ? dpadLeft_ : dpadRight_) = down;
            updateTurning();
            if (down)
                controls_.moveFocus(left ? -1 : 1, 0);
            return;
        }
        default:
            break;
    }
    // Left and right are dealt with above this return because their release has to reach
    // updateTurning() to end the turn. The buttons below act on the press alone.
    if (!down)
        return;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            controls_.moveFocus(0, 1);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            controls_.moveFocus(0, -1);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            controls_.press();
            break;
        case SDL_CONTROLLER_BUTTON_B:
            controls_.back();
            break;
        case SDL_CONTROLLER_BUTTON_START:
            controls_.pause();
            break;
        case SDL_CONTROLLER_BUTTON_X:
            controls_.swap();
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            controls_.chooseProp(-1);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            controls_.chooseProp(1);
            break;
        default:
            break;
    }
}

void GamepadInput::axis(Uint8 axis, Sint16 value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: {
            // The old tilt is kept so that a stream of motion events makes one step of the focus:
            // 0, 0.3, 0.9 moves it once, and the stick has to return to the dead zone before it
            // can step again.
            const float before = stickX_;
            stickX_ = tilt(value);
            updateTurning();
            // Tilted out of the dead zone: one step of the focus.
            if (before == 0 && stickX_ != 0)
                controls_.moveFocus(stickX_ < 0 ? -1 : 1, 0);
            return;
        }
        case SDL_CONTROLLER_AXIS_LEFTY: {
            const float before = stickY_;
            stickY_ = tilt(value);
            // A list scrolls with the stick (down shows what lies further down); without one
            // the stick steps the focus.
            if (MapScroll::shownList()) {
                // SDL's vertical axis is positive downwards, which matches the scroll direction:
                // half tilt down asks for 750 units per second. The focus counts upwards as
                // positive, so its step below has the opposite sign.
                controls_.setScrolling(stickY_ * kScrollSpeed);
            } else {
                // Ends a scroll that was still set when the list went away.
                controls_.setScrolling(0);
                if (before == 0 && stickY_ != 0)
                    controls_.moveFocus(0, stickY_ < 0 ? 1 : -1);
            }
            return;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            fine_ = value >= kTriggerPressed;
            updateTurning();
            return;
        default:
            return;
    }
}

void GamepadInput::updateTurning() {
    float amount = stickX_;
    // One d-pad direction overrides the stick at full amount: with the stick at 0.3 and left held
    // the result is -1. Both directions together cancel out and leave the stick's 0.3 in force.
    if (dpadLeft_ != dpadRight_)
        amount = dpadLeft_ ? -1.0f : 1.0f;
    controls_.setTurning(amount, fine_);
}
