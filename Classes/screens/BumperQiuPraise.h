#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}

// Asks the player to rate the game in the store at the end of a level. After a lost level
// rating revives the player; otherwise the result dialog follows. Each answer raises the level
// from which the HUD asks again.
class BumperQiuPraise : public engine::Layer {
public:
    static constexpr int kTag = 81111;
    static constexpr int kZOrder = 34;
    static constexpr int kShadeOpacity = 200;
    static constexpr int kTouchPriority = -1280;
    static constexpr int kDefaultRateLevel = 6;
    static constexpr int kDeclineStep = 5;
    static constexpr float kBusyTime = 0.5f;
    static constexpr float kRateCloseDelay = 1.0f;
    static constexpr const char* kLayoutFile = "UI/FiveStar_UI.ExportJson";
    static constexpr const char* kActionFile = "FiveStar_UI.ExportJson";
    static constexpr const char* kHaveRateKey = "HAVE_RATE";
    static constexpr const char* kRateLevelKey = "HAVE_RATE_LEVEL";
    enum Tag { kRate = 55, kDecline = 56 };

    ENGINE_CREATE_FUNC(BumperQiuPraise)
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void mainBtnCallback(engine::Widget* widget, engine::TouchEventType type);
    void normalCallback(int tag);
    // Rated: the HUD revives after a loss, or shows the result dialog after a win.
    void CloseRate();
    // Declined: the HUD shows the result dialog.
    void CloseRate1();

    bool isBusy() const { return busy_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    BumperQiuPraise() = default;
    void buildOnce();
    void attachButton(const char* name, int tag);
    void setButtonsTouch(bool enabled);
    void removeDialog();

    engine::TouchGroup* widgets_ = nullptr;  // child
    bool built_ = false;
    bool busy_ = false;
    bool closed_ = false;
};
