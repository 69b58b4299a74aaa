/*
 * Runs the free-coins dialog from its opening animation to its announced close. init() builds the
 * shade, the layout and two callbacks; the "Add" animation starts after the entry transition and
 * takes the callback that lets the video and close buttons receive touches. A release on a button
 * passes through btnCallback() and, once the button has regained its size, runReleased(), which
 * calls the host or plays "Remove". The callback of "Remove" posts the close message, and the
 * observer registered in onEnter() answers it by telling the waiting dialogs and detaching the
 * layer.
 */
#include "screens/WatchAndDownloadReward.h"

#include "data/BGMControl.h"
#include "data/GameTags.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "host/OpJni.h"
#include "screens/UIUtil.h"
#include "screens/UiDelegate.h"

namespace {
const float kPressTime = 0.1f;
// The object of "shop_close_msg": the free-coins dialog closed.
int kShopClosedFromFreeCoins = 2;
}  // namespace

bool WatchAndDownloadReward::init() {
    if (!Layer::init())
        return false;
    setTag(GameTags::kFreeCoinsDialog);
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    BGMControl::sharedSoundControl()->playEffect("target");
    if (!loadLayout())
        return false;
    attachButton("btn_free", kVideo);
    attachButton("btn_offer", kOffer);
    attachButton("btn_close", DelegateCodes::kFreeCoinsClosed);
    // Handed to the "Remove" animation. The post reaches closedByNotification(), which detaches
    // this layer and may drop the last other reference, so self keeps the object alive for the
    // lines after it.
    setOverCallBack_ = [this] {
        engine::RefPtr<WatchAndDownloadReward> self(this);
        engine::NotificationCenter::getInstance()->postNotification(kFreeCoinsClosed);
        closing_ = false;
        if (delegate_)
            delegate_->removeThisNode(DelegateCodes::kFreeCoinsClosed, this);
        else
            removeFromParentAndCleanup(true);
    };
    enterOkCallBack_ = [this] {
        setButtonTouch("btn_free", true);
        setButtonTouch("btn_close", true);
    };
    // Both buttons ignore touches until enterOkCallBack_ runs, so the dialog can't be closed
    // halfway through its entry.
    setButtonTouch("btn_free", false);
    setButtonTouch("btn_close", false);
    refreshShow();
    OpJni::hiddenBanner();
    return true;
}

bool WatchAndDownloadReward::loadLayout() {
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    widgets_->setTouchPriority(kTouchPriority);
    addChild(widgets_, kLayoutZOrder);
    return true;
}

void WatchAndDownloadReward::attachButton(const char* name, int tag) {
    UIUtil::attachButton(
        widgets_, kLayoutFile, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { btnCallback(sender, type); });
}

void WatchAndDownloadReward::setButtonTouch(const char* name, bool enabled) {
    if (engine::Widget* widget = widgets_->getWidgetByName(name))
        widget->setTouchEnabled(enabled);
}

// Takes the host's answers as they are now; a video that becomes ready later shows only after
// another call.
void WatchAndDownloadReward::refreshShow() {
    if (engine::Widget* video = widgets_->getWidgetByName("btn_free"))
        video->setEnabled(OpJni::callIsVideoReady());
    if (engine::Widget* offer = widgets_->getWidgetByName("btn_offer"))
        offer->setEnabled(OpJni::hasOffer());
}

void WatchAndDownloadReward::onEnter() {
    Layer::onEnter();
    // Registered on enter and dropped in onExit(), so the message reaches the dialog only while it
    // is in a running scene.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](void*) { closedByNotification(); }, kFreeCoinsClosed);
}

void WatchAndDownloadReward::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    std::function<void()> enterOk = enterOkCallBack_;
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Add", enterOk);
}

void WatchAndDownloadReward::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void WatchAndDownloadReward::closedByNotification() {
    // Every close of the dialog comes through here once: the dialogs waiting under it show again.
    engine::RefPtr<WatchAndDownloadReward> self(this);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // Unregistering before the next post means that a close message raised in response can't run
    // this method a second time.
    centre->removeAllObservers(this);
    // The message carries the address of a file-level variable, so the pointer stays valid however
    // long a receiver keeps it.
    centre->postNotification(kShopClosed, &kShopClosedFromFreeCoins);
    removeFromParentAndCleanup(true);
}

void WatchAndDownloadReward::btnCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (closing_)
        return;
    if (!UIUtil::followPress(widget, type, kPressTime))
        return;
    BGMControl::sharedSoundControl()->playEffect("btn");
    const int tag = widget->getTag();
    engine::RefPtr<WatchAndDownloadReward> self(this);
    // The choice runs only after the button has grown back, 0.1 s after the release. The captured
    // self keeps the dialog alive as long as the action holds the call.
    widget->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kPressTime, 1.0f),
                                  engine::CallFunc::create([self, tag] { self->runReleased(tag); })}));
}

void WatchAndDownloadReward::runReleased(int tag) {
    switch (tag) {
        case kVideo:
            closing_ = false;
            OpJni::callVideoPlay();
            break;
        case kOffer:
            closing_ = false;
            OpJni::callOfferWall();
            break;
        case DelegateCodes::kFreeCoinsClosed:
            // closing_ is set here and not at the release, so two quick releases can both be
            // queued; the second stops at this check and "Remove" plays once.
            if (closing_)
                return;
            closing_ = true;
            engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Remove", setOverCallBack_);
            break;
        default:
            break;
    }
}
