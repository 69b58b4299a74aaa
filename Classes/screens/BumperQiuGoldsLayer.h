#pragma once

#include "engine/scene/Layer.h"

// The celebration of coins the host paid out (a rewarded video or an offer): half a second in,
// the coins are credited to the balance shown by the running screen, then a popup with the
// amount and a coin shower; after 4.5 s the layer goes. It takes every touch meanwhile.
class BumperQiuGoldsLayer : public engine::Layer {
public:
    static constexpr float kCreditDelay = 0.5f;
    static constexpr float kRemoveDelay = 4.5f;
    static constexpr float kSoundDelay = 0.3f;
    static constexpr int kTouchPriority = -128;
    static constexpr const char* kPanel = "MasterMap/coins_reward/coins_reward_bottom.png";
    static constexpr const char* kCoins = "MasterMap/coins_reward/coins.png";
    static constexpr const char* kDigits = "MasterMap/coins_reward/coins_font.png";

    ENGINE_CREATE_FUNC(BumperQiuGoldsLayer)
    bool init() override;
    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;

    void load(float dt);
    void playCoinaudio(float dt);
    void removeLayer(float dt);

    int getAmount() const { return amount_; }
    bool isCredited() const { return credited_; }

private:
    BumperQiuGoldsLayer() = default;
    // True when the running screen took the coins.
    bool creditRunningScreen();
    void showPopup();

    int amount_ = 0;
    bool credited_ = false;
};
