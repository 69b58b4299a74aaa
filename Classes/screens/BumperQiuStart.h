#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}
class UiDelegate;

// The title screen: play, the two sound switches, the store page, sharing and the host's
// promotion icon. Play is reported to the main scene (code 19991); the menu never replaces
// itself.
class BumperQiuStart : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "UI/Main_UI.ExportJson";
    static constexpr const char* kBackground = "MasterMap/bg_main.jpg";
    enum Tag {
        kLike = 19993,
        kShare = 19995,
        kMusicSwitch = 19997,
        kSoundSwitch = 19998,
        kIcon = 199981,
    };

    ENGINE_CREATE_FUNC(BumperQiuStart)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    UiDelegate* getDelegate() const { return delegate_; }

    void welcomeBtCallback(engine::Widget* widget, engine::TouchEventType type);
    void normalCallback(engine::Node* node, engine::Widget* widget);
    void setAllWidgetTouchEable(bool enabled);
    void enterOkCallBack() { setAllWidgetTouchEable(true); }
    void callStartRewardAwaken(float dt);
    void cleanActFlag() { busy_ = false; }
    void refreshShow() {}

    bool isBusy() const { return busy_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    BumperQiuStart() = default;
    bool loadLayout();
    void attachButton(const char* name, int tag);
    void showSwitches();
    void placeHostIcon();
    void reportToDelegate(int code);

    UiDelegate* delegate_ = nullptr;         // not owned
    engine::TouchGroup* widgets_ = nullptr;  // child
    bool busy_ = false;
    bool lastReleaseTaken_ = false;  // whether the latest release started a button's action
};
