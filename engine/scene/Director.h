#pragma once

#include <memory>

#include "engine/core/Geometry.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

// How the design resolution is fitted to the window.
enum class ResolutionPolicy {
    ExactFit,     // stretch both axes
    NoBorder,     // fill the window, crop the overflow
    ShowAll,      // fit inside the window, letterbox the rest
    FixedHeight,  // the height stays the design height; the width follows the window
    FixedWidth,   // the width stays the design width; the height follows the window
};

// Runs the scenes and the frame: Director::mainLoop(dt) is one frame.
//
// Frame order: a scene replacement asked for since the last frame takes effect, then the
// scheduler (per-frame updates, then timers), then the actions, then drawing, then the
// autorelease pool is drained.
class Director {
public:
    static Director* getInstance();
    // The director if one is alive, never creating one: for code that may run during or after
    // destroyInstance() (destructors of nodes that outlive the director), where a new director
    // would be a leak and a stray second set of services.
    static Director* getExistingInstance();
    // Ends the running scene and clears every service (used at exit and between tests).
    static void destroyInstance();

    // Both take effect at the start of the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }
    // A node drawn over the running scene every frame, outside every scene, so that what it shows
    // (a desktop's keyboard focus) is no part of the game; retained; null removes it.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_; }

    void mainLoop(float dt);
    // While stopped, mainLoop only drains the autorelease pool.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool shown) { displayStats_ = shown; }
    bool isDisplayStats() const { return displayStats_; }
    // Frames run so far; while a frame runs, its number counting from 0.
    unsigned getTotalFrames() const { return totalFrames_; }
    // True from the start of a frame's updates to the end of its drawing: input given then
    // arrives inside the frame rather than before it.
    bool isInFrame() const { return inFrame_; }
    float getDeltaTime() const { return deltaTime_; }
    // Asks the host loop to end; the desktop program exits after the current frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // --- screen ---
    // Window size in pixels (the phone's screen).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The design size after the policy (fixed-width screens grow in height, and so on).
    const Size& getWinSize() const { return designSize_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Window pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the window, in pixels (origin top-left), that shows the design area.
    Rect getViewportRect() const { return viewport_; }
    // Window pixel (origin top-left, y down) to design point (origin bottom-left, y up) and back.
    Vec2 convertToGL(const Vec2& pixel) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    // --- services ---
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    // The renderer frames are drawn with; null draws nothing (headless without a renderer).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene as it stands, without advancing time (a redraw on a new context,
    // the same frame through another renderer).
    void drawScene();

    ~Director();

private:
    Director();
    void setNextScene();
    void updateDesignResolution();
    void endRunningScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    Renderer* renderer_ = nullptr;
    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained
    Node* overlay_ = nullptr;        // retained
    bool animating_ = true;
    bool displayStats_ = false;
    bool endRequested_ = false;
    bool inFrame_ = false;
    double animationInterval_ = 1.0 / 60;
    unsigned totalFrames_ = 0;
    float deltaTime_ = 0;

    Size frameSize_{720, 1280};
    Size requestedDesign_{720, 1280};
    Size designSize_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_{0, 0, 720, 1280};
};

}  // namespace engine
