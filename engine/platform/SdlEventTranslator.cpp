/*
 * Routes SDL events to the director's touch and keypad dispatchers and to the hooks set by the
 * owner. handle() is the way in: the input filter sees the event first, mouse events become one
 * touch in design coordinates, and key and window events go to their own handlers. Minimise, focus
 * and app events set two flags that followWindowState() turns into one background or foreground
 * change. Going to the background also cancels a touch still in progress, using the last position
 * kept from the mouse events.
 */
#include "engine/platform/SdlEventTranslator.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

SdlEventTranslator::SdlEventTranslator(Director* director) : director_(director) {}

void SdlEventTranslator::setPixelRatio(float x, float y) {
    // Zero, a negative or NaN fails the comparison and falls back to 1, so positions neither
    // collapse to zero nor mirror.
    pixelRatioX_ = x > 0 ? x : 1;
    pixelRatioY_ = y > 0 ? y : 1;
}

Vec2 SdlEventTranslator::windowToDesign(int windowX, int windowY) const {
    // With a ratio of 2, window position (100, 50) becomes pixel (200, 100) before the director
    // maps it to design coordinates.
    Vec2 pixel(static_cast<float>(windowX) * pixelRatioX_, static_cast<float>(windowY) * pixelRatioY_);
    return director_->convertToGL(pixel);
}

bool SdlEventTranslator::handle(const SDL_Event& event) {
    if (inputFilter && inputFilter(event))
        return true;
    TouchDispatcher* touches = director_->getTouchDispatcher();
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // A second press during a touch is refused, so each began is followed by one ended or
            // cancelled.
            if (event.button.button != SDL_BUTTON_LEFT || touching_)
                return false;
            touching_ = true;
            lastTouch_ = windowToDesign(event.button.x, event.button.y);
            touches->touchBegan(kMouseTouchId, lastTouch_);
            return true;
        case SDL_MOUSEMOTION:
            if (!touching_)
                return false;
            lastTouch_ = windowToDesign(event.motion.x, event.motion.y);
            touches->touchMoved(kMouseTouchId, lastTouch_);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !touching_)
                return false;
            // Cleared before the dispatch, so a touch handler that causes a move to the background
            // cannot cancel the touch being ended.
            touching_ = false;
            lastTouch_ = windowToDesign(event.button.x, event.button.y);
            touches->touchEnded(kMouseTouchId, lastTouch_);
            return true;
        case SDL_KEYDOWN:
            handleKey(event.key);
            return true;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            followWindowState();
            return true;
        case SDL_APP_WILLENTERFOREGROUND:
            minimised_ = false;
            // Both flags must go: a focus loss still recorded would keep the window counted as
            // away and the foreground hook would not run.
            unfocused_ = false;
            followWindowState();
            return true;
        case SDL_RENDER_DEVICE_RESET:
            if (onRenderDeviceReset)
                onRenderDeviceReset();
            return true;
        default:
            return false;
    }
}

void SdlEventTranslator::handleKey(const SDL_KeyboardEvent& event) {
    if (event.repeat)
        return;  // holding the key is one press, as on a phone
    KeypadDispatcher* keys = director_->getKeypadDispatcher();
    switch (event.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            keys->dispatchBackKey();
            break;
        case SDLK_F1:
        case SDLK_MENU:
            keys->dispatchMenuKey();
            break;
        case SDLK_F11:
            if (onToggleFullScreen)
                onToggleFullScreen();
            break;
        default:
            break;
    }
}

void SdlEventTranslator::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (onResized)
                onResized(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            unfocused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
        default:
            break;
    }
    followWindowState();
}

void SdlEventTranslator::cancelTouch() {
    if (!touching_)
        return;
    // From here the button's later release is ignored by handle(), so a cancelled touch is not
    // ended as well.
    touching_ = false;
    director_->getTouchDispatcher()->touchCancelled(kMouseTouchId, lastTouch_);
}

void SdlEventTranslator::followWindowState() {
    const bool away = minimised_ || unfocused_;
    // Minimising and then losing focus runs the hook once, as the second event changes nothing.
    // Restoring without focus stays in the background until the focus returns.
    if (away == inBackground_)
        return;
    inBackground_ = away;
    if (away) {
        // A drag that leaves with the focus would otherwise never end.
        cancelTouch();
        if (onEnteredBackground)
            onEnteredBackground();
    } else if (onWillEnterForeground) {
        onWillEnterForeground();
    }
}

}  // namespace engine
