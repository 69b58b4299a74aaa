#include "DesktopHostVideoLayer.h"

#include <string>

#include "data/GlobalData.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "screens/CoinsReward.h"

namespace {
const engine::Color4B kScreen(0, 0, 0, 255);
}

DesktopHostVideoLayer* DesktopHostVideoLayer::create(int coins, int seconds) {
    auto* layer = new DesktopHostVideoLayer();
    return engine::autoreleased(layer, layer->initWithReward(coins, seconds));
}

bool DesktopHostVideoLayer::initWithReward(int coins, int seconds) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!Layer::init())
        return false;
    // The black screen is a sibling of the labels: a node's tint reaches its children, and the
    // labels under a black parent would be drawn black.
    addChild(engine::LayerColor::create(kScreen, visible.width, visible.height));
    coins_ = coins;
    secondsLeft_ = seconds > 0 ? seconds : 1;

    auto* title = engine::LabelTTF::create("Rewarded video", "DejaVuSans-Bold", 44);
    title->setPosition(visible.width / 2, visible.height * 0.62f);
    addChild(title);
    countdown_ = engine::LabelTTF::create(std::to_string(secondsLeft_), "DejaVuSans-Bold", 120);
    countdown_->setPosition(visible.width / 2, visible.height / 2);
    addChild(countdown_);
    auto* reward = engine::LabelTTF::create(rewardText(), "DejaVuSans", 36);
    reward->setPosition(visible.width / 2, visible.height * 0.38f);
    addChild(reward);

    setTag(kTag);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    schedule([this](float) { tick(); }, "countdown", 1.0f);
    return true;
}

// A video watched from the revive offer pays with the revive, not with coins.
std::string DesktopHostVideoLayer::rewardText() const {
    if (GlobalData::sharedGlobalData()->getfreeFuhuo())
        return "Then the level goes on";
    return "+" + std::to_string(coins_) + " coins";
}

bool DesktopHostVideoLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    return true;  // the game below waits while the video plays
}

void DesktopHostVideoLayer::tick() {
    --secondsLeft_;
    if (secondsLeft_ > 0) {
        countdown_->setString(std::to_string(secondsLeft_));
        return;
    }
    finish();
}

void DesktopHostVideoLayer::finish() {
    int coins = coins_;
    // Kept alive until the payout is done: removing it releases the scene's reference.
    retain();
    unscheduleAllCallbacks();
    removeFromParent();
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, coins);
    release();
}
