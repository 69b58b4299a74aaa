#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}
class LevelHud;

// The revive offer when the shots run out before the goal: three more shots for a rewarded
// video or for 10 coins, a way to earn coins, and a close button that gives up (failure dialog).
class BumperQiuRebirth : public engine::Layer {
public:
    static constexpr int kTag = 81111;
    static constexpr int kZOrder = 34;
    static constexpr int kLayoutZOrder = 38;
    static constexpr int kShadeOpacity = 200;
    static constexpr int kFreeCoinsTag = 1111;
    static constexpr int kFreeCoinsZOrder = 23;
    static constexpr int kPrice = 10;
    static constexpr float kVideoScale = 0.75f;
    static constexpr const char* kLayoutFile = "UI/Revive_UI.ExportJson";
    static constexpr const char* kActionFile = "Revive_UI.ExportJson";
    enum Tag { kVideo = 3001, kClose = 3007, kBuy = 3008, kEarnCoins = 3010 };

    ENGINE_CREATE_FUNC(BumperQiuRebirth)
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Refreshes the balance and which buttons work; the HUD calls it when its coin display changes.
    void shuaxin();
    void FreeGetBtnCallback(engine::Widget* widget, engine::TouchEventType type);
    void normalCallback(engine::Node* node, engine::Widget* widget);
    // "shop_close_msg": the free-coins dialog closed, the offer shows again.
    void add3LayerHade(void* object);

    bool isClosing() const { return closing_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    BumperQiuRebirth() = default;
    void attachButton(const char* name, int tag);
    void setButtonsTouch(bool enabled);
    void buy();
    void openFreeCoins();
    void giveUp();
    static LevelHud* hud();

    engine::TouchGroup* widgets_ = nullptr;  // child
    bool closing_ = false;
    bool observingShop_ = false;
};
