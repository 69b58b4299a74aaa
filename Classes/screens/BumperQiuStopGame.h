#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}
class LevelHud;

// The pause dialog over a running level: resume, replay, back to the level map, and the music
// and sound-effect switches drawn as sliders that snap to "off" (8 %) or "on" (90 %).
class BumperQiuStopGame : public engine::Layer {
public:
    static constexpr int kZOrder = 21;
    static constexpr int kLayoutZOrder = 21;
    static constexpr int kShadeOpacity = 200;
    static constexpr int kOffPercent = 8;
    static constexpr int kOnPercent = 90;
    static constexpr const char* kLayoutFile = "UI/Paused_UI.ExportJson";
    static constexpr const char* kActionFile = "Paused_UI.ExportJson";
    enum Tag { kMenu = 2021, kRestart = 2022, kResume = 2023, kMusicSlider = 2024, kSoundSlider = 2025 };

    ENGINE_CREATE_FUNC(BumperQiuStopGame)
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The HUD that opened the dialog (not owned); resuming tells it the dialog is gone.
    void setGameLayer(LevelHud* hud) { gameLayer_ = hud; }

    void pauseBtCallback(engine::Widget* widget, engine::TouchEventType type);
    void sliderPercentChangeCallback(engine::Slider* slider, engine::SliderEventType type);
    // Where a slider rests for a dragged percent: off at 50 or less, on above.
    static int snappedPercent(int percent) { return percent <= 50 ? kOffPercent : kOnPercent; }
    static const char* notificationFor(int code);

    bool isClosing() const { return closing_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    BumperQiuStopGame() = default;
    bool loadLayout();
    void centrePanel();
    engine::Widget* attachButton(const char* name, int tag);
    void attachSlider(const char* name, int tag, bool switchOn);
    void setButtonsTouch(bool enabled);
    void released(engine::Widget* widget);
    void leaveAtOnce(int code);

    LevelHud* gameLayer_ = nullptr;          // not owned
    engine::TouchGroup* widgets_ = nullptr;  // child
    int pressedCode_ = -1;
    bool closing_ = false;
    std::function<void()> enterOkCallBack_;
    std::function<void()> pullOverCallBack_;
};
