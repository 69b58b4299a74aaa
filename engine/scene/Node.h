#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

// Defines `static T* create()` that constructs T, runs init() and returns it autoreleased.
#define ENGINE_CREATE_FUNC(T)                                  \
    static T* create() {                                       \
        T* object = new T();                                   \
        return ::engine::autoreleased(object, object->init()); \
    }

// What a parent hands down while drawing: where its space lies in the world and the opacity and
// tint its children inherit.
struct DrawState {
    AffineTransform transform;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
};

// A node of the scene tree. Children are kept ordered by z-order, then by order of addition.
// A parent owns (retains) its children. Positions are in the parent's space, in design units,
// origin bottom-left, y up; rotation is in degrees, clockwise.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    ENGINE_CREATE_FUNC(Node)
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree ---
    virtual void addChild(Node* child) {
        addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : kInvalidTag);
    }
    virtual void addChild(Node* child, int zOrder) {
        addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
    }
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order (z-order, then order of addition).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }

    // cleanup stops the removed node's actions and timers (and those of its subtree).
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);

    int getZOrder() const { return zOrder_; }
    // Re-sorts this node among its siblings.
    void setZOrder(int zOrder);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised: (0, 0) bottom-left, (1, 1) top-right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // Layers and scenes place their bottom-left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // meaningful when x and y scales are equal
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // --- colour (opacity and tint cascade to the subtree when drawn) ---
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // Opacity and tint including every ancestor's.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- spaces ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- life on the stage ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling (timers of a node that is not on the stage wait until it enters) ---
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Repeats every `interval` seconds (0: every frame), forever or `repeat` more times after the
    // first, starting after `delay`. Scheduling an existing key again changes its interval.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    bool isActionRunningByTag(int tag) const { return getActionByTag(tag) != nullptr; }
    size_t getNumberOfRunningActions() const;

    // --- drawing ---
    // Draws the subtree: children below zero, then this node, then the others.
    virtual void visit(Renderer& renderer, const DrawState& parentState);
    // Draws this node's own content; `state` is already this node's world state.
    virtual void draw(Renderer& renderer, const DrawState& state) {
        (void)renderer;
        (void)state;
    }

    // --- clipping ---
    // Draws this node and its subtree only inside `rect`, a rectangle of this node's own space
    // (nested clips intersect). On screen a clip is axis-aligned: under rotation it is the
    // bounding box of the turned rectangle, so a turned clip node shows a little more than its
    // rectangle. A negative or undefined size is rejected (misuse) and leaves the clip as it was.
    void setClipRect(const Rect& rect);
    void removeClipRect() { clipping_ = false; }
    bool hasClipRect() const { return clipping_; }
    const Rect& getClipRect() const { return clipRect_; }
    // The clip as drawn: the bounding box of the clip rectangle in world space.
    Rect getClipRectInWorld() const;
    // Whether a world point lies inside the clip of this node and of every ancestor that has one:
    // what is clipped away is not shown, so it must not take touches either.
    bool isPointInsideClips(const Vec2& worldPoint) const;

    // Number of this node's ancestors plus one for itself (for sorting touch targets).
    int depth() const;

protected:
    Node();
    void sortChildrenIfNeeded() const;
    void markTransformDirty() { transformDirty_ = true; }

    // The director's services, building the director when there is none (to schedule or run).
    static Scheduler* scheduler();
    static ActionManager* actionManager();
    // The same, or null when there is no director (to stop, pause or ask, and while destroyed).
    static Scheduler* existingScheduler();
    static ActionManager* existingActionManager();

private:
    void insertChild(Node* child, int zOrder);
    void visitSubtree(Renderer& renderer, const DrawState& state);
    // True for the node itself and for each of its ancestors.
    bool isAncestorOf(const Node* node) const;
    // The last reference is gone and the destructors are running.
    bool isBeingDestroyed() const;
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    unsigned arrivalOrder_ = 0;
    static unsigned globalArrival_;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool running_ = false;
    bool updateScheduled_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    bool clipping_ = false;
    Rect clipRect_;
};

}  // namespace engine
