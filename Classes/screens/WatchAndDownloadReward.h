/*
 * Declares the dialog layer, whose buttons are told apart by their tags. A creator makes it, may
 * set a delegate and adds it to a scene; entering the scene registers the close observer and the
 * end of the transition starts the opening animation. Without a delegate the dialog removes itself
 * when it closes.
 */
#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}
class UiDelegate;

// The free-coins dialog: watch a rewarded video or open the offer wall. Its close is announced
// with "free_coins_close_msg" (and, for the dialogs waiting under it, "shop_close_msg").
class WatchAndDownloadReward : public engine::Layer {
public:
    static constexpr int kLayoutZOrder = 35;
    static constexpr int kTouchPriority = -1280;
    static constexpr int kShadeOpacity = 200;
    static constexpr const char* kLayoutFile = "UI/VideoOffer_UI.ExportJson";
    static constexpr const char* kActionFile = "VideoOffer_UI.ExportJson";
    static constexpr const char* kFreeCoinsClosed = "free_coins_close_msg";
    static constexpr const char* kShopClosed = "shop_close_msg";
    // Its close button carries DelegateCodes::kFreeCoinsClosed.
    enum Tag { kVideo = 3001, kOffer = 3002 };

    ENGINE_CREATE_FUNC(WatchAndDownloadReward)
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    UiDelegate* getDelegate() const { return delegate_; }

    // Uses widgets_ unchecked, so it may be called only after init() has loaded the layout.
    void refreshShow();
    void btnCallback(engine::Widget* widget, engine::TouchEventType type);

    // True from the moment the close choice runs until the callback of the "Remove" animation.
    bool isClosing() const { return closing_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    WatchAndDownloadReward() = default;
    bool loadLayout();
    void attachButton(const char* name, int tag);
    void setButtonTouch(const char* name, bool enabled);
    void runReleased(int tag);
    void closedByNotification();

    UiDelegate* delegate_ = nullptr;         // not owned
    engine::TouchGroup* widgets_ = nullptr;  // child
    bool closing_ = false;
    // Both callbacks capture the dialog by plain pointer; a counted reference stored here would
    // make the dialog keep itself alive.
    std::function<void()> setOverCallBack_;
    std::function<void()> enterOkCallBack_;
};
