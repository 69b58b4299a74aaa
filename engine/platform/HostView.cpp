/*
 * Holds the single host view, made by the first createWithFrameSize() and merely resized by later
 * calls. Changing the stored size tells nobody; attachToDirector() passes it on.
 */
#include "engine/platform/HostView.h"

#include "engine/core/EngineLifetimes.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
HostView* g_view = nullptr;
}

HostView* HostView::getInstance() {
    return g_view;
}

HostView* HostView::createWithFrameSize(float width, float height) {
    if (!g_view) {
        g_view = new HostView();
        EngineLifetimes::created(EngineLifetimes::Singleton::HostView, &HostView::destroyInstance);
    }
    g_view->setFrameSize(width, height);
    return g_view;
}

void HostView::destroyInstance() {
    delete g_view;
    // Cleared so that a later createWithFrameSize() builds a new view and registers it again.
    g_view = nullptr;
}

void HostView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
}

void HostView::attachToDirector() const {
    Director::getInstance()->setFrameSize(frameSize_.width, frameSize_.height);
}

}  // namespace engine
