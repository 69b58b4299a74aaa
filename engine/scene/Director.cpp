/*
 * Builds a single director on first use, lets it swap scenes and run frames, and maps window
 * pixels to design units. replaceScene() only queues a scene; mainLoop() hands it to
 * setNextScene() before the services update, so a swap never happens in the middle of drawing.
 * Scenes and the overlay are held by manual retain and release, while the services belong to the
 * director. The frame size and the requested design size both feed updateDesignResolution(), whose
 * scale and viewport the conversion methods then read.
 */
#include "engine/scene/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Check.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Director*& instance() {
    static Director* director = nullptr;
    return director;
}
}  // namespace

Director* Director::getInstance() {
    if (!instance()) {
        instance() = new Director();
        // Runs once per director built, so one created again after destroyInstance() is registered
        // again.
        EngineLifetimes::created(EngineLifetimes::Singleton::Director, &Director::destroyInstance);
    }
    return instance();
}

Director* Director::getExistingInstance() {
    return instance();
}

void Director::destroyInstance() {
    // Objects left in the pool may still talk to the director's services while they go.
    AutoreleasePool::getInstance()->clear();
    Director* director = instance();
    if (!director)
        return;
    director->endRunningScene();
    // The overlay is outside the scene tree, so ending the scene does not release it.
    director->setOverlay(nullptr);
    // Drains what the scene and overlay autoreleased on their way out, while the services still
    // exist.
    AutoreleasePool::getInstance()->clear();
    delete director;
    // Reset only after the delete, so getInstance() called during destruction does not build a
    // second director.
    instance() = nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
    updateDesignResolution();
}

Director::~Director() {
    // Scenes are gone by now; nothing may call back into the services while they go.
    touchDispatcher_->removeAllDelegates();
    keypadDispatcher_->removeAllDelegates();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
}

void Director::setOverlay(Node* overlay) {
    if (overlay == overlay_)
        return;
    // Retained before the old overlay is released, in case the old one held the last reference to
    // the new one.
    if (overlay)
        overlay->retain();
    if (overlay_)
        overlay_->release();
    overlay_ = overlay;
}

void Director::endRunningScene() {
    // A queued scene has not entered the stage, so it is released without any exit calls.
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        Scene* scene = runningScene_;
        // Cleared before the exit calls, so getRunningScene() already returns null inside them.
        runningScene_ = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!ENGINE_CHECK(scene != nullptr, "Director::replaceScene: null scene"))
        return;
    // Queuing the same scene twice must not add a second reference, since only one is released
    // later.
    if (scene == nextScene_)
        return;
    scene->retain();
    // The last request before a frame wins; the scene it displaces is released without having
    // entered.
    if (nextScene_)
        nextScene_->release();
    nextScene_ = scene;
}

void Director::setNextScene() {
    // Needs a queued scene, which mainLoop() checks. The reference moves from nextScene_ to
    // runningScene_ without another retain, and clearing nextScene_ first lets a replaceScene()
    // made from the scene hooks below wait for the next frame.
    Scene* incoming = nextScene_;
    nextScene_ = nullptr;
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
    }
    runningScene_ = incoming;
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    if (animating_) {
        inFrame_ = true;
        deltaTime_ = dt;
        if (nextScene_)
            setNextScene();
        scheduler_->update(dt);
        actionManager_->update(dt);
        drawScene();
        ++totalFrames_;
        inFrame_ = false;
    }
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
    if (!renderer_)
        return;
    renderer_->resetCounters();
    renderer_->beginFrame();
    if (runningScene_)
        runningScene_->visit(*renderer_, DrawState());
    // Starts from a fresh DrawState, so the scene's transform, opacity and tint do not reach the
    // overlay.
    if (overlay_)
        overlay_->visit(*renderer_, DrawState());
    renderer_->endFrame();
}

// --- screen ---

void Director::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void Director::updateDesignResolution() {
    Size design = requestedDesign_;
    // Keeps the last valid scale and viewport, which also keeps zero out of the later divisions by
    // scale.
    if (design.width <= 0 || design.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0)
        return;
    float sx = frameSize_.width / design.width;
    float sy = frameSize_.height / design.height;
    // For a 720x1280 design in a 1080x2400 window, sx is 1.5 and sy is 1.875: ShowAll takes 1.5,
    // NoBorder 1.875, and FixedWidth keeps 1.5 and grows the design height to 1600.
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            // Rounding up makes the design area reach the window edge, overshooting by less than
            // one design unit.
            design.width = std::ceil(frameSize_.width / sx);
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            design.height = std::ceil(frameSize_.height / sy);
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    designSize_ = design;
    float viewW = design.width * sx, viewH = design.height * sy;
    // Centres the design area. In the example above ShowAll gives y = 240 and height 1920, while
    // NoBorder gives x = -135 and width 1350.
    viewport_ = Rect((frameSize_.width - viewW) / 2, (frameSize_.height - viewH) / 2, viewW, viewH);
}

Size Director::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        // Only NoBorder crops: a 1080 pixel wide window at scale 1.875 shows 576 of 720 design
        // units, so the visible origin is x = 72.
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return designSize_;
}

Vec2 Director::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2();
}

Vec2 Director::convertToGL(const Vec2& pixel) const {
    // With ShowAll in that window, pixel (540, 1200) becomes (360, 640), the design centre.
    return Vec2((pixel.x - viewport_.origin.x) / scaleX_,
                (frameSize_.height - pixel.y - viewport_.origin.y) / scaleY_);
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    return Vec2(designPoint.x * scaleX_ + viewport_.origin.x,
                frameSize_.height - (designPoint.y * scaleY_ + viewport_.origin.y));
}

}  // namespace engine
