/*
 * A sprite that works as a push button: it listens for touches only between entering and leaving
 * the scene. A touch that begins on the visible picture shrinks and darkens it, and sliding off or
 * back on toggles that look. The click callback runs only if the finger lifts inside; a cancelled
 * touch just restores the look.
 */
#include "app/desktop/demo/DemoButton.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/TextureCache.h"

namespace demo {

namespace {
// Asked before the layers behind it.
constexpr int kTouchPriority = -10;
constexpr float kPressedScale = 0.94f;
}  // namespace

DemoButton* DemoButton::create(const std::string& picture, std::function<void()> onClick) {
    auto* button = new DemoButton();
    bool ok = button->initWithFile(picture);
    button->onClick_ = std::move(onClick);
    return engine::autoreleased(button, ok);
}

DemoButton::~DemoButton() {
    // May run after the director's teardown, when there is nothing left to unregister from.
    if (engine::Director* director = engine::Director::getExistingInstance())
        director->getTouchDispatcher()->removeDelegate(this);
}

void DemoButton::onEnter() {
    Sprite::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void DemoButton::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Sprite::onExit();
}

// Tested in the node's own space, so the hit area follows the scale: a picture 100 wide spans 94
// of its parent's units while pressed.
bool DemoButton::contains(const engine::Touch* touch) const {
    const engine::Vec2 local = convertTouchToNodeSpace(touch);
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

void DemoButton::showPressed(bool pressed) {
    // Repeated moves inside the button stop here; otherwise the darkened colour would be saved as
    // restColor_ and the tint would deepen with each move.
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    if (pressed) {
        restColor_ = getColor();
        setScale(kPressedScale);
        setColor(engine::multiply(restColor_, engine::Color3B(190, 190, 190)));
    } else {
        setScale(1);
        setColor(restColor_);
    }
}

bool DemoButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !contains(touch))
        return false;
    showPressed(true);
    return true;
}

void DemoButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    showPressed(contains(touch));
}

void DemoButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Taken before showPressed resets the scale, which would change the area tested.
    const bool inside = contains(touch);
    showPressed(false);
    if (inside && onClick_)
        onClick_();
}

void DemoButton::onTouchCancelled(engine::Touch*, engine::Event*) {
    showPressed(false);
}

}  // namespace demo
