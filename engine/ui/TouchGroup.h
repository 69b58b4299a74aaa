#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class Panel;
class Widget;

// A layer that hosts widget trees and hands each touch to the top-most widget under it that
// takes touches (visible, enabled, touch-enabled; nothing inside a hidden widget or a hidden
// ancestor of the group). The group claims (and, as a swallowing handler, keeps from lower
// handlers) exactly the touches that land on such a widget; the rest go on to other handlers.
// Its touch priority is the layer's (lower is asked first; 0 by default).
class TouchGroup : public Layer {
public:
    ENGINE_CREATE_FUNC(TouchGroup)
    bool init() override;

    // Adds a tree under the group's root panel; null is ignored.
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void clear();
    // A full-screen panel that takes no touches itself.
    Panel* getRootWidget() const { return root_; }
    // Searches every hosted tree.
    Widget* getWidgetByName(const std::string& name) const;
    Widget* getWidgetByTag(int tag) const;

    // The widget a touch at this world point would go to, or null.
    Widget* widgetAt(const Vec2& worldPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    TouchGroup() = default;

private:
    static Widget* pick(Widget* widget, const Vec2& worldPoint);
    // The widget tracking the finger, still inside this group; null otherwise.
    Widget* tracked(int touchId) const;
    bool isTracking(const Widget* widget) const;

    Panel* root_ = nullptr;  // child
    std::map<int, RefPtr<Widget>> touches_;
};

}  // namespace engine
