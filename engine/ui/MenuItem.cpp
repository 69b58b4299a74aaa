/*
 * A node with a callback and two flags, enabled and selected. activate() runs the callback only
 * while the item is enabled, and containsWorldPoint() tests a point against the item's own
 * rectangle.
 */
#include "engine/ui/MenuItem.h"

#include "engine/core/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create(MenuCallback callback) {
    auto* item = new MenuItem();
    return autoreleased(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_)
        return;
    RefPtr<MenuItem> self(this);  // the callback may remove the item's menu
    // Running a copy lets the callback call setCallback() without destroying the function being
    // executed.
    MenuCallback callback = callback_;
    if (callback)
        callback(this);
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    // A zero determinant, as from a scale of 0, has no inverse, so such an item is never hit.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0)
        return false;
    Vec2 local = toWorld.inverted().apply(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace engine
