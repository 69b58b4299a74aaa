/*
 * Holds the state and touch reactions that the kinds of widget share. Changes of enabled, bright
 * or highlighted end in updateLook, and size changes in layoutRenderers, which subclasses override
 * to adjust their pictures. The touch handlers store the finger's position, update the highlight
 * and then call the listener, so a listener reads the new state.
 */
#include "engine/ui/Widget.h"

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ActionManagerEx.h"

namespace engine {

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Widget::~Widget() {
    // Layout actions must not keep playing on a tree that is gone.
    if (!layoutFile_.empty())
        ActionManagerEx::forgetRootIfAny(this);
}

void Widget::setEnabled(bool enabled) {
    // An unchanged value returns early, so updateLook runs only on real changes; setBright and
    // setHighlighted do the same.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    updateLook();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright)
        return;
    bright_ = bright;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    updateLook();
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    layoutRenderers();
}

// The search goes down through widgets only: one that sits under a plain node is not found.
Widget* Widget::findWidgetByName(const std::string& name) {
    if (getName() == name)
        return this;
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = widget->findWidgetByName(name))
                return found;
        }
    }
    return nullptr;
}

Widget* Widget::findWidgetByTag(int tag) {
    // The invalid tag is refused up front, so it cannot match a widget that carries it.
    if (tag == kInvalidTag)
        return nullptr;
    if (getTag() == tag)
        return this;
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = widget->findWidgetByTag(tag))
                return found;
        }
    }
    return nullptr;
}

Vec2 Widget::getWorldPosition() const {
    // A position is given in the parent's space; without a parent it needs no conversion.
    return getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    // A zero determinant, as with a scale of 0 on either axis, means the transform has no inverse
    // to bring the point into local space.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0)
        return false;
    Vec2 local = toWorld.inverted().apply(worldPoint);
    const Size& size = getContentSize();
    // Inside a clipped view, only the part that is shown can be touched.
    return Rect(0, 0, size.width, size.height).containsPoint(local) && isPointInsideClips(worldPoint);
}

bool Widget::isVisibleOnStage() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

void Widget::sendTouchEvent(TouchEventType type) {
    // A copy: the listener may replace itself or drop the last reference to its captures.
    TouchEventListener listener = touchListener_;
    if (listener)
        listener(this, type);
}

bool Widget::onTouchBegan(Touch* touch) {
    touchStartPos_ = touch->getLocation();
    setHighlighted(true);
    sendTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    touchMovePos_ = touch->getLocation();
    // The highlight goes off when the finger slides out and returns when it slides back, while
    // Moved is sent in both cases.
    setHighlighted(hitTest(touchMovePos_));
    sendTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    touchEndPos_ = touch->getLocation();
    bool inside = hitTest(touchEndPos_);
    setHighlighted(false);
    // Lifting the finger outside is reported as Cancelled, so a listener can treat Ended as a
    // completed press.
    sendTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch) {
    touchEndPos_ = touch->getLocation();
    setHighlighted(false);
    sendTouchEvent(TouchEventType::Cancelled);
}

Sprite* Widget::addRendererSprite(int zOffset) {
    Sprite* sprite = Sprite::create();
    // The offset orders renderers among themselves: 0 and 1 give -1000000 and -999999, both far
    // below ordinary children.
    addChild(sprite, kRendererZOrder + zOffset);
    centre(sprite);
    return sprite;
}

bool Widget::loadSpriteTexture(Sprite* sprite, const std::string& path) {
    if (path.empty() || !sprite->setTextureFile(path)) {
        // Clears the previous picture, so a sprite that is loaded again does not keep showing the
        // old one.
        sprite->setTexture(nullptr);
        return false;
    }
    return true;
}

// Uses the size at the time of the call: 200 by 80 gives (100, 40). After a resize it has to be
// called again, which is what layoutRenderers is for.
void Widget::centre(Node* renderer) const {
    const Size& size = getContentSize();
    renderer->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine
