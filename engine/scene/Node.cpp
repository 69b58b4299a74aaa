#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"

namespace engine {

unsigned Node::globalArrival_ = 0;

Node::Node() = default;

Node::~Node() {
    // Nothing may keep calling into a destroyed node.
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Scheduler* Node::scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::actionManager() {
    return Director::getInstance()->getActionManager();
}

// --- tree ---

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->parent_)
        return;
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrivalOrder_ = ++globalArrival_;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_)
        return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrivalOrder_ < b->arrivalOrder_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag)
        return nullptr;
    for (Node* child : getChildren()) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end())
        return;
    detachChild(child, static_cast<size_t>(found - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // The child may have been removed meanwhile by its own exit code.
    if (index >= children_.size() || children_[index] != child) {
        auto found = std::find(children_.begin(), children_.end(), child);
        if (found == children_.end())
            return;
        index = static_cast<size_t>(found - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) {
        detachChild(children_.back(), children_.size() - 1, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = zOrder;
    child->arrivalOrder_ = ++globalArrival_;
    childrenDirty_ = true;
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

int Node::depth() const {
    int d = 1;
    for (const Node* n = parent_; n; n = n->parent_)
        ++d;
    return d;
}

// --- geometry ---

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = opacity_;
    for (const Node* n = parent_; n; n = n->parent_)
        opacity = opacity * n->opacity_ / 255;
    return static_cast<uint8_t>(opacity);
}

Color3B Node::getDisplayedColor() const {
    Color3B color = color_;
    for (const Node* n = parent_; n; n = n->parent_)
        color = multiply(color, n->color_);
    return color;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_)
        return transform_;
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Rotation is clockwise on screen, i.e. negative in the mathematical sense.
    float radians = -degreesToRadians(rotation_);
    float c = 1, s = 0;
    if (rotation_ != 0) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    t.tx = x - anchor.x * t.a - anchor.y * t.c;
    t.ty = y - anchor.x * t.b - anchor.y * t.d;
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* n = parent_; n; n = n->parent_)
        t = n->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- life on the stage ---

void Node::onEnter() {
    running_ = true;
    // Children entered while iterating may be removed by their own onEnter: walk a retained copy.
    std::vector<Node*> snapshot = getChildren();
    for (Node* child : snapshot)
        child->retain();
    for (Node* child : snapshot) {
        if (child->parent_ == this)
            child->onEnter();
    }
    for (Node* child : snapshot)
        child->release();
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> snapshot = getChildren();
    for (Node* child : snapshot)
        child->retain();
    for (Node* child : snapshot) {
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
    }
    for (Node* child : snapshot)
        child->release();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> snapshot = getChildren();
    for (Node* child : snapshot)
        child->retain();
    for (Node* child : snapshot) {
        if (child->parent_ == this)
            child->onExitTransitionDidStart();
    }
    for (Node* child : snapshot)
        child->release();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    std::vector<Node*> snapshot = getChildren();
    for (Node* child : snapshot)
        child->retain();
    for (Node* child : snapshot) {
        if (child->parent_ == this)
            child->onExit();
    }
    for (Node* child : snapshot)
        child->release();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children_)
        child->cleanup();
}

// --- scheduling ---

void Node::scheduleUpdate(int priority) {
    scheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    scheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const DrawState& parentState) {
    if (!visible_)
        return;
    DrawState state;
    state.transform = parentState.transform.concat(getNodeToParentTransform());
    state.opacity = static_cast<uint8_t>(unsigned(opacity_) * parentState.opacity / 255);
    state.color = multiply(color_, parentState.color);
    if (!clipping_) {
        visitSubtree(renderer, state);
        return;
    }
    renderer.pushClip(state.transform.applyToRect(clipRect_));
    if (!renderer.isClippedAway())
        visitSubtree(renderer, state);
    renderer.popClip();
}

void Node::visitSubtree(Renderer& renderer, const DrawState& state) {
    sortChildrenIfNeeded();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, state);
    draw(renderer, state);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, state);
}

// --- clipping ---

void Node::setClipRect(const Rect& rect) {
    clipRect_ = rect;
    clipping_ = true;
}

Rect Node::getClipRectInWorld() const {
    return getNodeToWorldTransform().applyToRect(clipRect_);
}

bool Node::isPointInsideClips(const Vec2& worldPoint) const {
    for (const Node* node = this; node; node = node->parent_) {
        if (node->clipping_ && !node->getClipRectInWorld().containsPoint(worldPoint))
            return false;
    }
    return true;
}

}  // namespace engine
