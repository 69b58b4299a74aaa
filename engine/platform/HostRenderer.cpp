/*
 * Turns what the host reports about its surface, input and background state into calls on the
 * engine's singletons. The first surface creates the view and launches the application; a later
 * one only rebuilds drawing on the new context. Touches and keys go to the director's dispatchers,
 * while pauses and resumes go to the application and are dropped when none exists. The class holds
 * no state of its own: an existing HostView marks a surface as already seen.
 */
#include "engine/platform/HostRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/HostApplication.h"
#include "engine/platform/HostView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureCache.h"

namespace engine {

HostApplication* HostRenderer::surfaceCreated(int width, int height,
                                              const ApplicationFactory& makeApplication) {
    if (HostView::getInstance()) {
        contextRecreated();
        return nullptr;
    }
    // The view is made before the factory runs, so the application can find it during start-up.
    HostView::createWithFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (HostApplication::getInstance()) {
        log("HostRenderer: the application exists already; it is not made again");
        return nullptr;
    }
    HostApplication* application = makeApplication ? makeApplication() : nullptr;
    // A failed start-up is only logged; the application is still returned, so a non-null result
    // does not prove that it started.
    if (application && application->run() != 0)
        log("HostRenderer: the application's start-up failed");
    return application;
}

void HostRenderer::contextRecreated() {
    // The old context's textures and programs are gone with it.
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer)
        renderer->reloadAfterContextLoss();
    else
        TextureCache::getInstance()->releaseBackendHandles();
    // Listeners are told after the reload and before the default drawing settings come back.
    NotificationCenter::getInstance()->postNotification(kForegroundNotification, nullptr);
    if (renderer)
        renderer->restoreDefaultSettings();
}

void HostRenderer::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (HostView* view = HostView::getInstance())
        view->setFrameSize(w, h);
    // Storing the size in the view does not reach the director, so it is told separately, and
    // before the application, whose handler then finds both up to date.
    Director::getInstance()->setFrameSize(w, h);
    if (HostApplication* application = HostApplication::getInstance())
        application->applicationScreenSizeChanged(width, height);
}

void HostRenderer::touch(TouchPhase phase, int id, float x, float y) {
    Director* director = Director::getInstance();
    const Vec2 location = director->convertToGL(Vec2(x, y));
    TouchDispatcher* touches = director->getTouchDispatcher();
    switch (phase) {
        case TouchPhase::Began:
            touches->touchBegan(id, location);
            break;
        case TouchPhase::Moved:
            touches->touchMoved(id, location);
            break;
        case TouchPhase::Ended:
            touches->touchEnded(id, location);
            break;
        case TouchPhase::Cancelled:
            touches->touchCancelled(id, location);
            break;
    }
}

void HostRenderer::backKey() {
    Director::getInstance()->getKeypadDispatcher()->dispatchBackKey();
}

void HostRenderer::menuKey() {
    Director::getInstance()->getKeypadDispatcher()->dispatchMenuKey();
}

void HostRenderer::paused() {
    if (HostApplication* application = HostApplication::getInstance())
        application->applicationDidEnterBackground();
}

void HostRenderer::resumed() {
    if (HostApplication* application = HostApplication::getInstance())
        application->applicationWillEnterForeground();
}

}  // namespace engine
