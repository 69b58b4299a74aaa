/*
 * Builds the keyboard and controller handlers on one set of desktop controls and joins them to the
 * backend as its event filter. The filter holds plain pointers to both handlers, so it must be
 * gone before they are.
 */
#include "app/desktop/DesktopInput.h"

#include "app/desktop/DesktopControls.h"
#include "app/desktop/GamepadInput.h"
#include "app/desktop/KeyScript.h"
#include "app/desktop/KeyboardInput.h"
#include "app/desktop/WindowSettings.h"
#include "engine/platform/SdlBackend.h"

DesktopInput::DesktopInput(engine::SdlBackend& backend, WindowSettings* window) : backend_(backend) {
    DesktopControls* controls = DesktopControls::start();
    keyboard_ = std::make_unique<KeyboardInput>(*controls);
    const std::string folder = WindowSettings::folder();
    // An empty folder gives an empty path; a bare file name would point into the working
    // directory.
    gamepads_ =
        std::make_unique<GamepadInput>(*controls, folder.empty() ? "" : folder + "gamecontrollerdb.txt");
    KeyboardInput* keyboard = keyboard_.get();
    GamepadInput* gamepads = gamepads_.get();
    SDL_Window* sdlWindow = backend.window();
    backend.events().inputFilter = [keyboard, gamepads, window, sdlWindow](const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT && window)
            window->follow(sdlWindow);
        // An event the keyboard takes never reaches the controllers.
        return keyboard->handle(event) || gamepads->handle(event);
    };
    KeyScript::startFromEnvironment();
}

DesktopInput::~DesktopInput() {
    backend_.events().inputFilter = nullptr;
    // The controllers were built on the controls and go before these are stopped.
    gamepads_.reset();
    DesktopControls::stop();
}
