/*
 * Implements the scene tree: ownership of children, transforms, stage events, timers, actions and
 * drawing. A parent holds one reference to each child, and a child points back without owning.
 * Entering and leaving the stage spread from parent to children, and running_ decides whether new
 * children enter at once and whether new timers and actions start paused. Child order and the
 * local matrix are rebuilt lazily: changes only mark them dirty, and the next reader does the
 * work. visit carries transform, opacity and colour down the tree for each drawing pass.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Check.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"

namespace engine {

// Shared by all nodes and advanced at each insertion or reorder, so siblings with equal z-order
// have a definite order.
unsigned Node::globalArrival_ = 0;

Node::Node() = default;

Node::~Node() {
    // Nothing may keep calling into a destroyed node. After the director's teardown nothing can:
    // its services are gone with it, and asking for them would build a new director.
    if (Scheduler* timers = existingScheduler())
        timers->unscheduleAllForTarget(this);
    if (ActionManager* actions = existingActionManager())
        actions->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // Someone else may still hold the child, so its back pointer must not outlive this node.
        child->parent_ = nullptr;
        child->release();
    }
}

// This and actionManager() build a director when none exists, so they serve only calls that add
// something. The existing... pair returns null instead.
Scheduler* Node::scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::actionManager() {
    return Director::getInstance()->getActionManager();
}
Scheduler* Node::existingScheduler() {
    Director* director = Director::getExistingInstance();
    return director ? director->getScheduler() : nullptr;
}
ActionManager* Node::existingActionManager() {
    Director* director = Director::getExistingInstance();
    return director ? director->getActionManager() : nullptr;
}

// A node counts as its own ancestor, which lets addChild reject both adding a node to itself and
// closing a cycle with one test.
bool Node::isAncestorOf(const Node* node) const {
    for (const Node* n = node; n; n = n->parent_) {
        if (n == this)
            return true;
    }
    return false;
}

bool Node::isBeingDestroyed() const {
    // The count is zero once the last reference is gone and destruction has begun. Scheduling and
    // runAction refuse such a node, since they would register a target about to vanish.
    return getReferenceCount() == 0;
}

// --- tree ---

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!ENGINE_CHECK(child != nullptr, "Node::addChild: null child") ||
        !ENGINE_CHECK(!child->isAncestorOf(this),
                      "Node::addChild: the child is this node or one of its ancestors") ||
        !ENGINE_CHECK(child->parent_ == nullptr, "Node::addChild: the child already has a parent"))
        return;
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    // Set before the enter events, so that the child's onEnter can already reach its parent and
    // world position.
    child->parent_ = this;
    // Off the stage the child just waits; this node's own onEnter will pass the event on.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrivalOrder_ = ++globalArrival_;
    children_.push_back(child);
    // Appending without sorting makes adding many children cost one sort, at the next read or
    // draw.
    childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_)
        return;
    // Lower z-order comes first, then earlier arrival: z 0 (arrival 5), z -1 (arrival 6), z 0
    // (arrival 7) become arrivals 6, 5, 7.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrivalOrder_ < b->arrivalOrder_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    // This is the live list, not a copy. Code that runs callbacks while walking it must copy it
    // first, as onEnter does.
    return children_;
}

// With duplicate tags the first child in drawing order wins. kInvalidTag means "no tag" and
// matches nothing.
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
    if (!ENGINE_CHECK(child != nullptr, "Node::removeChild: null child") ||
        !ENGINE_CHECK(found != children_.end(), "Node::removeChild: not a child of this node"))
        return;
    detachChild(child, static_cast<size_t>(found - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // The exit events and cleanup run while the child is still attached, so its handlers can use
    // the parent.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's timers and actions stay registered but paused after an exit, and
    // go on when it enters again.
    if (cleanup)
        child->cleanup();
    // The child may have been removed meanwhile by its own exit code.
    if (index >= children_.size() || children_[index] != child) {
        // The index may be stale after those callbacks, so the child is looked up again. If it is
        // gone, the nested removal has already dropped the reference, and releasing again would be
        // one too many.
        auto found = std::find(children_.begin(), children_.end(), child);
        if (found == children_.end())
            return;
        index = static_cast<size_t>(found - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Comes last because it may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is read afresh on each pass, since exit code may change it. Taking the last child
    // avoids shifting the others.
    while (!children_.empty()) {
        detachChild(children_.back(), children_.size() - 1, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!ENGINE_CHECK(child != nullptr, "Node::reorderChild: null child") ||
        !ENGINE_CHECK(child->parent_ == this, "Node::reorderChild: not a child of this node"))
        return;
    child->zOrder_ = zOrder;
    // A fresh arrival number puts the child in front of siblings with the same z-order, even when
    // its own z-order is unchanged.
    child->arrivalOrder_ = ++globalArrival_;
    childrenDirty_ = true;
}

void Node::setZOrder(int zOrder) {
    // The parent's list has to be sorted again, so the change goes through it. Without a parent
    // the value is just stored, and addChild later overwrites it with its own argument.
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

int Node::depth() const {
    // The node counts itself, so a root has depth 1.
    int d = 1;
    for (const Node* n = parent_; n; n = n->parent_)
        ++d;
    return d;
}

// --- geometry ---

void Node::setPosition(const Vec2& position) {
    position_ = position;
    // The matrix is rebuilt only when next read, so several setters in a row cost one computation.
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
    // The anchor is a fraction of the size, so resizing moves the anchor in points and with it the
    // matrix.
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

// Multiplies the opacities up to the root, dropping fractions: 128 under a parent of 128 gives 128
// * 128 / 255 = 64. The unsigned type holds products that would overflow a byte.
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
    // Adding the anchor here offsets its subtraction below. At scale 1 without rotation the lower
    // left corner lands on the position, while the anchor stays the pivot.
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Rotation is clockwise on screen, i.e. negative in the mathematical sense.
    float radians = -degreesToRadians(rotation_);
    float c = 1, s = 0;
    // An unrotated node keeps the exact 1 and 0 and skips the trigonometry.
    if (rotation_ != 0) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // The translation is chosen so that the anchor lands on (x, y). For a 100 x 100 node with
    // anchor (0.5, 0.5), scale 2 and position (300, 200), tx = 300 - 50 * 2 = 200 and ty = 200 -
    // 50 * 2 = 100, so the point (50, 50) maps to (300, 200).
    t.tx = x - anchor.x * t.a - anchor.y * t.c;
    t.ty = y - anchor.x * t.b - anchor.y * t.d;
    transform_ = t;
    transformDirty_ = false;
    return t;
}

// Only the local matrices are cached; the product is formed anew on each call, at a cost that
// grows with depth. Each ancestor goes on the outside, so the node's own transform applies first.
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

// The AR pair measures from the anchor point instead of the lower left corner.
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
    // The result is in the parent's coordinates, not the world's.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- life on the stage ---

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks enters through
    // addChild. It is not in the snapshot and therefore does not enter twice.
    running_ = true;
    // Children entered while iterating may be removed by their own onEnter: walk a retained copy.
    std::vector<Node*> snapshot = getChildren();
    for (Node* child : snapshot)
        child->retain();
    for (Node* child : snapshot) {
        // A sibling's callback may have removed this child, which must then not be told it is on
        // the stage.
        if (child->parent_ == this)
            child->onEnter();
    }
    for (Node* child : snapshot)
        child->release();
    // Timers and actions start again only after the children have entered. This also starts those
    // added while the node was off the stage.
    resumeSchedulerAndActions();
}

// A second pass, with the same retained snapshot as onEnter because these handlers may change the
// tree too.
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
    // Pausing keeps timers and actions for the next onEnter; only cleanup discards them.
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by their exit code does not enter a node
    // that is leaving.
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

// Discards the timers and actions of the whole subtree, so they do not come back when it enters
// the stage again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children_)
        child->cleanup();
}

// --- scheduling ---

void Node::scheduleUpdate(int priority) {
    if (!ENGINE_CHECK(!isBeingDestroyed(), "Node::scheduleUpdate: the node is being destroyed"))
        return;
    // The callback holds a plain pointer to this node, so it must be unregistered before the node
    // dies; the destructor sees to that. Off the stage it starts paused.
    scheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (Scheduler* timers = existingScheduler())
        timers->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    if (!ENGINE_CHECK(!isBeingDestroyed(), "Node::schedule: the node is being destroyed"))
        return;
    scheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    // A repeat count of 0 leaves a single call after the delay. The key is shared with schedule,
    // so unschedule(key) cancels it as well.
    schedule(std::move(callback), key, 0, 0, delay);
}

// Stopping, pausing and asking never build a director: without one there is nothing to stop.
void Node::unschedule(const std::string& key) {
    if (Scheduler* timers = existingScheduler())
        timers->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* timers = existingScheduler();
    return timers && timers->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* timers = existingScheduler())
        timers->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    if (Scheduler* timers = existingScheduler())
        timers->pauseTarget(this);
    if (ActionManager* actions = existingActionManager())
        actions->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    if (Scheduler* timers = existingScheduler())
        timers->resumeTarget(this);
    if (ActionManager* actions = existingActionManager())
        actions->resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!ENGINE_CHECK(action != nullptr, "Node::runAction: null action") ||
        !ENGINE_CHECK(!isBeingDestroyed(), "Node::runAction: the node is being destroyed"))
        return nullptr;
    // An action given to a node off the stage waits, paused, until onEnter resumes it.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* actions = existingActionManager())
        actions->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    if (ActionManager* actions = existingActionManager())
        actions->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    if (ActionManager* actions = existingActionManager())
        actions->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    ActionManager* actions = existingActionManager();
    return actions ? actions->getActionByTag(tag, this) : nullptr;
}
size_t Node::getNumberOfRunningActions() const {
    ActionManager* actions = existingActionManager();
    return actions ? actions->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- drawing ---

void Node::visit(Renderer& renderer, const DrawState& parentState) {
    // Children are reached only from here, so hiding a node hides its subtree.
    if (!visible_)
        return;
    DrawState state;
    state.transform = parentState.transform.concat(getNodeToParentTransform());
    // The same byte product as in getDisplayedOpacity, built from the parent downwards instead of
    // walking up for each node.
    state.opacity = static_cast<uint8_t>(unsigned(opacity_) * parentState.opacity / 255);
    state.color = multiply(color_, parentState.color);
    if (!clipping_) {
        visitSubtree(renderer, state);
        return;
    }
    // The clip rectangle is in node coordinates and is transformed before use, so it follows the
    // node as it moves.
    renderer.pushClip(state.transform.applyToRect(clipRect_));
    if (!renderer.isClippedAway())
        visitSubtree(renderer, state);
    // Runs even when the subtree was skipped, because each push needs its pop.
    renderer.popClip();
}

void Node::visitSubtree(Renderer& renderer, const DrawState& state) {
    sortChildrenIfNeeded();
    size_t i = 0;
    // Children with negative z-order are drawn behind the node, the rest in front. The list is
    // sorted, so one index serves both loops: with z-orders -1, 0 and 3 the order is -1, the node
    // itself, 0, 3.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, state);
    draw(renderer, state);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, state);
}

// --- clipping ---

void Node::setClipRect(const Rect& rect) {
    // NaN fails both comparisons.
    if (!ENGINE_CHECK(rect.size.width >= 0 && rect.size.height >= 0,
                      "Node::setClipRect: a clip needs a size of zero or more (and numbers)"))
        return;
    clipRect_ = rect;
    clipping_ = true;
}

Rect Node::getClipRectInWorld() const {
    return getNodeToWorldTransform().applyToRect(clipRect_);
}

bool Node::isPointInsideClips(const Vec2& worldPoint) const {
    // The point must lie inside every clip from this node up to the root, which matches the
    // nesting of clips in visit. Nodes without a clip are passed over.
    for (const Node* node = this; node; node = node->parent_) {
        if (node->clipping_ && !node->getClipRectInWorld().containsPoint(worldPoint))
            return false;
    }
    return true;
}

}  // namespace engine
