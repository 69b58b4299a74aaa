#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

enum class SliderEventType { PercentChanged };

class Slider;
using SliderEventListener = std::function<void(Slider* sender, SliderEventType type)>;

// A horizontal bar with a ball. A finger that goes down on the bar moves the ball to it and keeps
// dragging it, even outside the bar; every touch-down and every move report the percent to the
// slider listener (0 at the left edge, 100 at the right, whole numbers). The listener may set
// another percent (snapping); the next move starts again from the finger. setPercent reports
// nothing. Sliders take touches by default.
class Slider : public Widget {
public:
    ENGINE_CREATE_FUNC(Slider)
    bool init() override;
    const char* getDescription() const override { return "Slider"; }

    void loadBarTexture(const std::string& path);
    void loadProgressBarTexture(const std::string& path);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListenerSlider(SliderEventListener listener) { listener_ = std::move(listener); }
    bool hasSliderListener() const { return static_cast<bool>(listener_); }
    // The percent a world point stands for.
    int percentAt(const Vec2& worldPoint) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;

protected:
    Slider() = default;
    void updateLook() override;
    void layoutRenderers() override;

private:
    void dragTo(const Vec2& worldPoint);

    Sprite* bar_ = nullptr;  // children
    Sprite* progress_ = nullptr;
    Sprite* ball_ = nullptr;
    Sprite* ballPressed_ = nullptr;
    Sprite* ballDisabled_ = nullptr;
    Size progressSize_;
    bool hasBallPressed_ = false;
    bool hasBallDisabled_ = false;
    int percent_ = 0;
    SliderEventListener listener_;
};

}  // namespace engine
