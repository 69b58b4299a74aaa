/*
 * Shades the running level, shows the pause panel over it and turns one button press into one
 * notification. init() builds the layout with its buttons locked, the entry action unlocks them,
 * and closing_ lets a single press through. Resuming waits for the exit action to end, while menu
 * and restart leave at once. The two sliders write straight to the shared sound control and leave
 * the dialog open.
 */
#include "screens/BumperQiuStopGame.h"

#include "data/BGMControl.h"
#include "engine/actions/Actions.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/TouchGroup.h"
#include "host/OpJni.h"
#include "hud/LevelHud.h"
#include "screens/UIUtil.h"

namespace {
const float kPressTime = 0.03f;
const float kInterstitialDelay = 0.5f;
const float kPanelAboveMiddle = 30.0f;
const char* const kButtons[] = {"btn_menu", "btn_restart", "btn_resume"};
}  // namespace

// Null for a code that is not one of the three buttons, such as a slider's tag. leaveAtOnce()
// posts the result unchecked, which holds because released() passes it just kMenu or kRestart.
const char* BumperQiuStopGame::notificationFor(int code) {
    switch (code) {
        case kMenu:
            return "pause_menu_msg";
        case kRestart:
            return "pause_replay_msg";
        case kResume:
            return "pause_continue_msg";
        default:
            return nullptr;
    }
}

bool BumperQiuStopGame::init() {
    if (!Layer::init())
        return false;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    BGMControl::sharedSoundControl()->playEffect("target");
    if (!loadLayout())
        return false;
    attachButton("btn_menu", kMenu);
    centrePanel();
    OpJni::onEvent("into_pause", "into_pause", 1);
    attachButton("btn_restart", kRestart);
    attachButton("btn_resume", kResume);
    BGMControl* sound = BGMControl::sharedSoundControl();
    // The names cross over: the music slider shows GetIsSoundOn() and the sound slider
    // GetIsMusicOn(). sliderPercentChangeCallback() writes with the same pairing, so the two
    // places must change together.
    attachSlider("Slider_music", kMusicSlider, sound->GetIsSoundOn());
    attachSlider("Slider_sound", kSoundSlider, sound->GetIsMusicOn());

    // Handed to the "Add" action, so the buttons unlock when the panel has come in, and the
    // interstitial is asked for half a second after that.
    enterOkCallBack_ = [this] {
        setButtonsTouch(true);
        scheduleOnce([](float) { OpJni::mustbeShowInterstitial(); }, "pause_interstitial",
                     kInterstitialDelay);
    };
    pullOverCallBack_ = [this] {
        // Removal can drop the last reference to the dialog, so this one keeps it alive until the
        // lambda returns.
        engine::RefPtr<BumperQiuStopGame> self(this);
        if (const char* message = notificationFor(pressedCode_))
            engine::NotificationCenter::getInstance()->postNotification(message);
        pressedCode_ = kResume;
        if (gameLayer_)
            gameLayer_->forgetPauseDialog();
        gameLayer_ = nullptr;
        removeFromParentAndCleanup(true);
    };
    // Stays locked until enterOkCallBack_ runs; a press during the entry action would otherwise
    // start the exit action on top of it.
    setButtonsTouch(false);
    return true;
}

bool BumperQiuStopGame::loadLayout() {
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    addChild(widgets_, kLayoutZOrder);
    return true;
}

void BumperQiuStopGame::centrePanel() {
    engine::Widget* panel = widgets_->getWidgetByName("paused_panel");
    if (!panel || OpJni::isNativeAdsAvailable())
        return;
    // Without a native advertisement under it the panel's centre sits 30 points above the middle.
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // Needs the layout to be a child already, as loadLayout() leaves it. With a visible height of
    // 800 and the panel at 500, the group moves by -(500 - 400) + 30 = -70 and the panel ends at
    // 430, 30 above the middle.
    const float panelY = panel->getWorldPosition().y;
    widgets_->setPositionY(widgets_->getPositionY() - (panelY - visibleHeight / 2) + kPanelAboveMiddle);
}

engine::Widget* BumperQiuStopGame::attachButton(const char* name, int tag) {
    return UIUtil::attachButton(
        widgets_, kLayoutFile, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { pauseBtCallback(sender, type); });
}

// A name that is absent or belongs to another kind of widget ends in the logging branch, and the
// dialog still opens without that slider.
void BumperQiuStopGame::attachSlider(const char* name, int tag, bool switchOn) {
    auto* slider = dynamic_cast<engine::Slider*>(widgets_->getWidgetByName(name));
    if (!slider) {
        UIUtil::attachButton(widgets_, kLayoutFile, name, tag, nullptr);  // logs the missing widget
        return;
    }
    // Both sliders share one callback, which tells them apart by this tag.
    slider->setTag(tag);
    slider->addEventListenerSlider([this](engine::Slider* sender, engine::SliderEventType type) {
        sliderPercentChangeCallback(sender, type);
    });
    slider->setPercent(switchOn ? kOnPercent : kOffPercent);
}

// Covers the three buttons; the sliders are not in kButtons and keep their touch state.
void BumperQiuStopGame::setButtonsTouch(bool enabled) {
    for (const char* name : kButtons) {
        if (engine::Widget* button = widgets_->getWidgetByName(name))
            button->setTouchEnabled(enabled);
    }
}

void BumperQiuStopGame::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    std::function<void()> enterOk = enterOkCallBack_;
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Add", enterOk);
}

void BumperQiuStopGame::onExit() {
    // removeFromParentAndCleanup() in pullOverCallBack_ can lead here while that callback is still
    // running. The callers therefore pass on a local copy, which clearing the member does not
    // destroy.
    enterOkCallBack_ = nullptr;
    pullOverCallBack_ = nullptr;
    Layer::onExit();
}

// One press decides: after released() has set closing_, further touches on the buttons are
// dropped, so no second notification or exit action can start.
void BumperQiuStopGame::pauseBtCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (closing_)
        return;
    if (!UIUtil::followPress(widget, type, kPressTime))
        return;
    released(widget);
}

void BumperQiuStopGame::released(engine::Widget* widget) {
    BGMControl::sharedSoundControl()->playEffect("btn");
    closing_ = true;
    widget->runAction(engine::ScaleTo::create(kPressTime, 1.0f));
    switch (widget->getTag()) {
        case kResume: {
            OpJni::hiddenNativeAd();
            // Must be set before the action starts, since pullOverCallBack_ picks its notification
            // from pressedCode_ when "Remove" ends.
            pressedCode_ = kResume;
            std::function<void()> over = pullOverCallBack_;
            engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Remove", over);
            break;
        }
        case kMenu:
        case kRestart:
            leaveAtOnce(widget->getTag());
            break;
        default:
            break;
    }
}

// Posts first and detaches afterwards. The local reference covers both steps, because a handler of
// the notification or the removal itself may release the dialog.
void BumperQiuStopGame::leaveAtOnce(int code) {
    // The HUD replaces the scene on these, so the dialog does not wait for an action.
    engine::RefPtr<BumperQiuStopGame> self(this);
    OpJni::hiddenNativeAd();
    engine::NotificationCenter::getInstance()->postNotification(notificationFor(code));
    // Should the HUD stay (nothing replaced the scene), it must not keep a pointer to a removed dialog.
    if (gameLayer_)
        gameLayer_->forgetPauseDialog();
    gameLayer_ = nullptr;
    removeFromParentAndCleanup(true);
}

void BumperQiuStopGame::sliderPercentChangeCallback(engine::Slider* slider, engine::SliderEventType type) {
    // Read before the snap overwrites it. A drag to 50 rests at 8 and means off, a drag to 51
    // rests at 90 and means on; the test against 50 below must keep the same boundary as
    // snappedPercent().
    const int percent = slider->getPercent();
    slider->setPercent(snappedPercent(percent));
    if (type != engine::SliderEventType::PercentChanged)
        return;
    BGMControl* sound = BGMControl::sharedSoundControl();
    const bool music = slider->getTag() == kMusicSlider;
    const bool on = music ? sound->GetIsSoundOn() : sound->GetIsMusicOn();
    const bool wantOn = percent > 50;
    // A drag can report many changes on the same side of 50; the switch is written and the click
    // played just when the side differs from the stored state.
    if (on == wantOn)
        return;
    if (music)
        sound->SetIsSoundOn(wantOn);
    else
        sound->SetIsMusicOn(wantOn);
    sound->playEffect("btn");
}
