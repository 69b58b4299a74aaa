#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(Node* sender)>;

// Something a Menu can highlight and activate. The menu highlights (selected) the item under the
// finger and activates it when the finger is lifted on it.
class MenuItem : public Node {
public:
    static MenuItem* create(MenuCallback callback = {});
    bool initWithCallback(MenuCallback callback);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    // Calls the callback with this item (when enabled).
    virtual void activate();
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }

    // The item's content rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    // Whether the world point lies on the item.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
