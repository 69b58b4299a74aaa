/*
 * Routes each finger to one widget of the tree under root_ and keeps it there until the finger
 * ends. onTouchBegan picks the widget and records it in touches_ by touch id; later events look it
 * up through tracked and do not pick again, so a finger that slides onto a neighbour still reports
 * to the first widget. Handlers hold references to the group and the widget during delivery,
 * because listeners may remove either.
 */
#include "engine/ui/TouchGroup.h"

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/Panel.h"

namespace engine {

bool TouchGroup::init() {
    if (!Layer::init())
        return false;
    root_ = Panel::create();
    root_->setContentSize(Director::getInstance()->getWinSize());
    addChild(root_);
    setTouchEnabled(true);
    return true;
}

void TouchGroup::addWidget(Widget* widget) {
    if (widget)
        root_->addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget) {
    // Only trees added directly under the root are removed; a widget deeper in a tree is left
    // alone.
    if (widget && widget->getParent() == root_)
        root_->removeChild(widget);
}

void TouchGroup::clear() {
    root_->removeAllChildren();
}

Widget* TouchGroup::getWidgetByName(const std::string& name) const {
    return root_->findWidgetByName(name);
}

Widget* TouchGroup::getWidgetByTag(int tag) const {
    return root_->findWidgetByTag(tag);
}

// Depth-first search for the top-most widget that accepts the point. A hidden widget rules out its
// subtree, but a disabled one or one missed by the point does not, so children may be hit outside
// their parent's rectangle.
Widget* TouchGroup::pick(Widget* widget, const Vec2& worldPoint) {
    if (!widget->isVisible())
        return nullptr;
    // Reverse drawing order: children above the widget, the widget, children below it.
    const std::vector<Node*>& children = widget->getChildren();
    // Relies on the children being sorted by z order. With z orders -1, 0 and 2, below is 1:
    // indices 2 and 1 are tried, then the widget, then index 0.
    size_t below = 0;
    while (below < children.size() && children[below]->getZOrder() < 0)
        ++below;
    auto tryChild = [&](size_t i) -> Widget* {
        // Children that are not widgets, such as renderer sprites, are skipped together with
        // whatever they hold.
        auto* child = dynamic_cast<Widget*>(children[i]);
        return child ? pick(child, worldPoint) : nullptr;
    };
    for (size_t i = children.size(); i > below; --i) {
        if (Widget* found = tryChild(i - 1))
            return found;
    }
    if (widget->isTouchEnabled() && widget->isEnabled() && widget->hitTest(worldPoint))
        return widget;
    for (size_t i = below; i > 0; --i) {
        if (Widget* found = tryChild(i - 1))
            return found;
    }
    return nullptr;
}

Widget* TouchGroup::widgetAt(const Vec2& worldPoint) const {
    // pick looks only from the root downwards, so the group and its ancestors are checked here.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return nullptr;
    }
    return pick(root_, worldPoint);
}

bool TouchGroup::isTracking(const Widget* widget) const {
    for (const auto& entry : touches_) {
        if (entry.second.get() == widget)
            return true;
    }
    return false;
}

Widget* TouchGroup::tracked(int touchId) const {
    auto found = touches_.find(touchId);
    if (found == touches_.end())
        return nullptr;
    Widget* widget = found->second.get();
    // A widget the game took out of this group hears nothing more of the finger.
    for (const Node* node = widget; node; node = node->getParent()) {
        if (node == this)
            return widget;
    }
    return nullptr;
}

bool TouchGroup::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    Widget* widget = widgetAt(touch->getLocation());
    // A widget follows one finger at a time. A second finger on it is not claimed and goes on to
    // other handlers.
    if (!widget || isTracking(widget))
        return false;
    RefPtr<TouchGroup> self(this);  // a listener may remove the whole group
    RefPtr<Widget> target(widget);
    // Recorded before delivery, so the entry exists while the listener runs. The local reference
    // is still needed, as the listener may cause onExit to empty the map.
    touches_[touch->getId()] = target;
    widget->onTouchBegan(touch);
    return true;
}

void TouchGroup::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    RefPtr<TouchGroup> self(this);
    RefPtr<Widget> widget(tracked(touch->getId()));
    if (widget)
        widget->onTouchMoved(touch);
}

void TouchGroup::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    RefPtr<TouchGroup> self(this);
    RefPtr<Widget> widget(tracked(touch->getId()));
    // Erased even when tracked gives null, or a widget taken out would stay in the map. It happens
    // before delivery, so the listener finds the widget free for a new touch.
    touches_.erase(touch->getId());
    if (widget)
        widget->onTouchEnded(touch);
}

void TouchGroup::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    RefPtr<TouchGroup> self(this);
    RefPtr<Widget> widget(tracked(touch->getId()));
    touches_.erase(touch->getId());
    if (widget)
        widget->onTouchCancelled(touch);
}

void TouchGroup::onExit() {
    // Off the stage no end of these fingers will arrive.
    touches_.clear();
    Layer::onExit();
}

}  // namespace engine
