#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}
struct SKILLITEMS;

// Sells the prop the HUD named (GlobalData::getBuySkillType) for coins: three offers of a
// quantity for a price from the UI configuration. Its coin button opens the free-coins dialog
// on top of it; it hides meanwhile and shows itself again, refreshed, when that one closes.
class BumperQiuBuyLayer : public engine::Layer {
public:
    static constexpr int kZOrder = 20;
    static constexpr int kLayoutZOrder = 20;
    static constexpr int kShadeTag = 555;
    static constexpr int kShadeOpacity = 200;
    static constexpr int kFreeCoinsZOrder = 10000;
    static constexpr const char* kLayoutFile = "UI/Prop_UI.ExportJson";
    static constexpr const char* kActionFile = "Prop_UI.ExportJson";
    static constexpr const char* kBoughtMessage = "buy_xn_nnn_msg";
    static constexpr const char* kHideMessage = "create_shop_layer";
    enum Tag { kEarnCoins = 1982, kNone = 2023, kClose = 20011, kBuy1 = 20012, kBuy2 = 20013, kBuy3 = 20014 };

    ENGINE_CREATE_FUNC(BumperQiuBuyLayer)
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void refreshShow();
    void setLayerShow();
    void setLayerHade();
    void buyBtCallback(engine::Widget* widget, engine::TouchEventType type);
    // Buys offer 1, 2 or 3; false (and nothing changes) when the balance does not cover it.
    bool sureBuy(int offer);

    int getProp() const { return prop_; }
    bool isBuying() const { return buying_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }
    // The configured offers of the prop on sale; null when the prop number has no entry.
    const SKILLITEMS* offers() const;

private:
    BumperQiuBuyLayer() = default;
    void attachButton(const char* name, int tag);
    void setTouchOfGuardedWidgets(bool enabled);
    void showOffers();
    void showNotice();
    void released(int tag);
    void playRemove();

    int prop_ = 0;
    engine::Node* shade_ = nullptr;          // child
    engine::TouchGroup* widgets_ = nullptr;  // child
    int pressedTag_ = kNone;
    bool buying_ = false;
    std::function<void()> shopBeginCallBack_;
    std::function<void()> buyFinishCallBack_;
    std::function<void()> enterOkCallBack_;
};
