#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
}

// The desktop's rewarded video: a black screen over the running scene, as a phone's video covers
// it, that counts down and then pays the reward through the host's coins callback. It swallows
// every touch while it shows, ahead of every other handler.
class DesktopHostVideoLayer : public engine::Layer {
public:
    static constexpr int kTag = 970001;
    static constexpr int kZOrder = 20000;
    static constexpr int kTouchPriority = -100000;

    static DesktopHostVideoLayer* create(int coins, int seconds);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    int secondsLeft() const { return secondsLeft_; }

private:
    DesktopHostVideoLayer() = default;
    bool initWithReward(int coins, int seconds);
    std::string rewardText() const;
    void tick();
    void finish();

    int coins_ = 0;
    int secondsLeft_ = 0;
    engine::LabelTTF* countdown_ = nullptr;  // child
};
