#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/Menu.h"

namespace engine {
class Layer;
}

// A menu that fires its item only when the finger has not travelled between press and release,
// so that dragging the level list across a button does not start a level. Every touch is also
// handed to an optional delegate layer (the list behind the buttons).
class MenuEx : public engine::Menu {
public:
    // A release this far or further from the press, on either axis, is a drag.
    static constexpr float kMaxTapTravel = 20.0f;

    ENGINE_CREATE_FUNC(MenuEx)

    void setTouchDelegateLayer(engine::Layer* layer) { delegateLayer_ = layer; }
    engine::Layer* getTouchDelegateLayer() const { return delegateLayer_; }
    const engine::Vec2& getTouchStartPoint() const { return touchStart_; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    MenuEx() = default;
    bool shouldActivate(const engine::Touch* touch, engine::MenuItem* item) override;

private:
    engine::Layer* activeDelegate() const;

    engine::Vec2 touchStart_;
    engine::Layer* delegateLayer_ = nullptr;  // not owned
};
