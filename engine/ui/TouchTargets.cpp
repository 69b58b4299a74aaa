/*
 * Works out which widgets and menu items a finger could press by asking the touch handlers,
 * without sending a touch. Handlers are walked in dispatch order; a touch group or menu offers its
 * candidates, which are measured in world space and kept when their centre is on the screen and no
 * earlier swallowing handler takes that point. Nothing is stored between calls, and the node
 * pointers in the result are borrowed from the scene.
 */
#include "engine/ui/TouchTargets.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

Rect worldArea(const Node* node) {
    const Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

// The search starts at the node itself, so a node that clips is its own clip.
const Node* clipOf(const Node* node) {
    for (; node; node = node->getParent()) {
        if (node->hasClipRect())
            return node;
    }
    return nullptr;
}

// Narrows the area by every clipping rectangle on the way up to the root, not just the nearest,
// since nested clips add up.
Rect shownPart(const Node* node, Rect area) {
    for (; node; node = node->getParent()) {
        if (node->hasClipRect())
            area = area.intersection(node->getClipRectInWorld());
    }
    return area;
}

Vec2 pressPoint(Node* node, const Vec2& centre) {
    const auto* slider = dynamic_cast<const Slider*>(node);
    if (!slider)
        return centre;
    // Just inside the bar's far end.
    constexpr float kInside = 2;
    const Size& size = slider->getContentSize();
    // A bar 120 wide is pressed at x 118 when it stands at 0 percent and at x 2 when it stands at
    // 100; exactly 50 also gives 118.
    const float x = slider->getPercent() > 50 ? kInside : size.width - kInside;
    return slider->convertToWorldSpace(Vec2(x, size.height / 2));
}

TouchTargets::Target targetOf(Node* node) {
    const Rect area = worldArea(node);
    const Vec2 centre(area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2);
    // The values fill Target in its declaration order; swapping two of the same type would still
    // compile.
    return {node, area, shownPart(node, area), centre, pressPoint(node, centre), clipOf(node)};
}

bool listenedTo(const Widget* widget) {
    const auto* slider = dynamic_cast<const Slider*>(widget);
    return widget->hasTouchEventListener() || (slider && slider->hasSliderListener());
}

bool pressable(const Widget* widget) {
    return listenedTo(widget) && widget->isTouchEnabled() && widget->isEnabled() &&
           widget->isVisibleOnStage() && widget->getContentSize().width > 0 &&
           widget->getContentSize().height > 0;
}

void collectWidgets(Node* node, std::vector<Node*>& out) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible())
            continue;
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (pressable(widget))
                out.push_back(widget);
        }
        // Goes on below widgets that were not added, because a child may take touches when its
        // parent does not. A hidden child was skipped above together with its whole subtree.
        collectWidgets(child, out);
    }
}

// The candidates a handler hosts: a group's listened-to widgets, a menu's enabled items.
std::vector<Node*> candidatesOf(TouchDelegate* delegate) {
    std::vector<Node*> nodes;
    if (auto* group = dynamic_cast<TouchGroup*>(delegate)) {
        collectWidgets(group, nodes);
    } else if (auto* menu = dynamic_cast<Menu*>(delegate)) {
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (item && item->isVisible() && item->isEnabled())
                nodes.push_back(item);
        }
    }
    return nodes;
}

// What the handler would take at the point: a widget, a menu item, or null (also for handlers
// that cannot be asked).
Node* takenAt(TouchDelegate* delegate, const Vec2& point) {
    if (auto* group = dynamic_cast<TouchGroup*>(delegate))
        return group->widgetAt(point);
    if (auto* menu = dynamic_cast<Menu*>(delegate))
        return menu->itemAt(point);
    return nullptr;
}

// Whether a finger going down at the target's centre reaches it through the handlers before.
bool reaches(const std::vector<TouchDispatcher::HandlerEntry>& handlers, TouchDelegate* host,
             const TouchTargets::Target& target) {
    for (const TouchDispatcher::HandlerEntry& handler : handlers) {
        Node* taken = takenAt(handler.delegate, target.centre);
        // The walk ends at the host: if another of its widgets lies over the centre, the target is
        // not reached, and later handlers do not matter.
        if (handler.delegate == host)
            return taken == target.node;
        // A handler that takes the point without swallowing it lets the finger go on.
        if (taken && handler.swallows)
            return false;
    }
    return false;
}

}  // namespace

std::vector<TouchTargets::Target> TouchTargets::reachable(const TouchDispatcher& dispatcher,
                                                          const Rect& screen) {
    const std::vector<TouchDispatcher::HandlerEntry> handlers = dispatcher.handlersInOrder();
    std::vector<Target> targets;
    for (const TouchDispatcher::HandlerEntry& handler : handlers) {
        for (Node* node : candidatesOf(handler.delegate)) {
            const Target target = targetOf(node);
            if (screen.containsPoint(target.centre) && reaches(handlers, handler.delegate, target))
                targets.push_back(target);
        }
    }
    return targets;
}

}  // namespace engine
