#pragma once

#include <functional>

#include "engine/input/TouchDelegate.h"
#include "engine/scene/Sprite.h"

namespace demo {

// A picture that behaves like a button: it shrinks and darkens while pressed and calls its
// callback when the touch is lifted over it.
class DemoButton : public engine::Sprite, public engine::TouchDelegate {
public:
    static DemoButton* create(const std::string& picture, std::function<void()> onClick);
    ~DemoButton() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void onEnter() override;
    void onExit() override;

    bool isPressed() const { return pressed_; }

protected:
    DemoButton() = default;

private:
    bool contains(const engine::Touch* touch) const;
    void showPressed(bool pressed);

    std::function<void()> onClick_;
    engine::Color3B restColor_;
    bool pressed_ = false;
};

}  // namespace demo
