/*
 * Feeds every touch event to the delegate layer first and then to the ordinary menu handling, so
 * one gesture can scroll a list and press a button.
 */
#include "screens/MenuEx.h"

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

engine::Layer* MenuEx::activeDelegate() const {
    // Checked anew for each event, so a layer that turns touch off gets nothing more.
    return delegateLayer_ && delegateLayer_->isTouchEnabled() ? delegateLayer_ : nullptr;
}

bool MenuEx::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (engine::Layer* layer = activeDelegate())
        layer->onTouchBegan(touch, event);
    // The delegate's answer is dropped; the menu's own result is returned.
    touchStart_ = touch->getLocation();
    return Menu::onTouchBegan(touch, event);
}

void MenuEx::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (engine::Layer* layer = activeDelegate())
        layer->onTouchMoved(touch, event);
    Menu::onTouchMoved(touch, event);
}

void MenuEx::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (engine::Layer* layer = activeDelegate())
        layer->onTouchEnded(touch, event);
    Menu::onTouchEnded(touch, event);
}

void MenuEx::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (engine::Layer* layer = activeDelegate())
        layer->onTouchCancelled(touch, event);
    Menu::onTouchCancelled(touch, event);
}

bool MenuEx::shouldActivate(const engine::Touch* touch, engine::MenuItem* item) {
    (void)item;
    // Compares just the two end points: travel of (19, -19) fires, (20, 0) does not.
    engine::Vec2 travel = touch->getLocation() - touchStart_;
    return std::fabs(travel.x) < kMaxTapTravel && std::fabs(travel.y) < kMaxTapTravel;
}
