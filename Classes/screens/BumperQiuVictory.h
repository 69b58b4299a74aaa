#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}

// The end-of-level dialog, for a won level (score and stars) and a lost one (score). The
// player's choice leaves as one notification that the HUD acts on. While it shows, the
// background music is paused without touching the player's saved music switch.
class BumperQiuVictory : public engine::Layer {
public:
    static constexpr int kTag = 7777;
    static constexpr int kZOrder = 34;
    static constexpr int kBurstZOrder = 200;
    static constexpr int kShadeOpacity = 200;
    static constexpr const char* kWinLayout = "UI/Victory_UI.ExportJson";
    static constexpr const char* kFailLayout = "UI/Fail_UI.ExportJson";
    static constexpr const char* kStarArmatureFile = "vfx_effect/vfx_win_star/vfx_win_star.ExportJson";
    static constexpr const char* kStarArmature = "vfx_win_star";
    enum Tag { kMenu = 20001, kRestart = 20002, kNext = 20003, kContinue = 20004 };

    ENGINE_CREATE_FUNC(BumperQiuVictory)
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void resultCallback(engine::Widget* widget, engine::TouchEventType type);
    // The notification a pressed tag leads to; null for a tag that has none.
    static const char* notificationFor(int tag);

    bool isWin() const { return won_; }
    bool isClosing() const { return closing_; }
    int getBurstsShown() const { return burstsShown_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    BumperQiuVictory() = default;
    bool loadLayout();
    void attachButton(const char* name, int tag);
    void setButtonsTouch(bool enabled);
    void placeVictoryPanel();
    void showScoreAndStars();
    void showGoalProgress();
    void scheduleStarBursts();
    void runStarBurst(int star);
    void holdMusic();
    void releaseMusic();
    void close(int tag);
    const char* actionFile() const;

    bool holdingMusic_ = false;
    bool won_ = false;
    engine::TouchGroup* widgets_ = nullptr;  // child
    float layoutOffset_ = 0;
    int pressedTag_ = -1;
    bool closing_ = false;
    int stars_ = 0;
    int burstsShown_ = 0;
    std::function<void()> enterOkCallBack_;
    std::function<void()> enterCallback_;
    std::function<void()> ADEnterCallback_;
    std::function<void()> resultOverCallBack_;
};
