/*
 * Offers a revive with four buttons and follows each to its end: a video, a purchase, a trip to
 * the free-coins dialog, or giving up. Presses pass through FreeGetBtnCallback() for the animation
 * and then normalCallback(), which chooses by tag. shuaxin() sets the balance and the enabled
 * buttons from the current gold and the host's state, both at the start and after the free-coins
 * dialog closes. While that dialog is open the offer is hidden, not removed, and waits for a
 * notification to return.
 */
#include "screens/BumperQiuRebirth.h"

#include <string>

#include "data/BGMControl.h"
#include "data/GlobalData.h"
#include "engine/actions/Actions.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/TouchGroup.h"
#include "host/OpJni.h"
#include "hud/LevelHud.h"
#include "screens/BumperQiuVictory.h"
#include "screens/UIUtil.h"
#include "screens/WatchAndDownloadReward.h"

namespace {
const float kPressTime = 0.1f;
const char* const kButtons[] = {"btn_free", "reborn_btn_buy", "btn_coins", "btn_close"};

// The video button rests at 0.75 where the others rest at 1, so the press effect has to tell it
// apart.
bool isVideoButton(const engine::Widget* widget) {
    return widget->getTag() == BumperQiuRebirth::kVideo;
}
}  // namespace

bool BumperQiuRebirth::init() {
    if (!Layer::init())
        return false;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    addChild(widgets_, kLayoutZOrder);
    attachButton("btn_free", kVideo);
    attachButton("reborn_btn_buy", kBuy);
    attachButton("btn_coins", kEarnCoins);
    attachButton("btn_close", kClose);
    // Visibility of the video button is set here; shuaxin() changes its enabled state and leaves
    // visibility alone.
    if (OpJni::callIsVideoReady()) {
        if (engine::Widget* video = widgets_->getWidgetByName("btn_free")) {
            video->setVisible(true);
            video->setEnabled(true);
        }
    }
    shuaxin();
    // Touch is switched off separately from the enabled state that shuaxin() has just set, and
    // comes back when the "Add" action ends.
    setButtonsTouch(false);
    return true;
}

void BumperQiuRebirth::attachButton(const char* name, int tag) {
    UIUtil::attachButton(
        widgets_, kLayoutFile, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { FreeGetBtnCallback(sender, type); });
}

void BumperQiuRebirth::setButtonsTouch(bool enabled) {
    for (const char* name : kButtons) {
        if (engine::Widget* button = widgets_->getWidgetByName(name))
            button->setTouchEnabled(enabled);
    }
}

// Can be called again at any time while widgets_ is loaded. With 9 coins the buy button is
// disabled, with 10 it is enabled; a negative balance is shown as 0.
void BumperQiuRebirth::shuaxin() {
    const int gold = GlobalData::sharedGlobalData()->GetUserGold();
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(widgets_->getWidgetByName("AtlasLabel_coins")))
        label->setStringValue(std::to_string(gold < 0 ? 0 : gold));
    if (engine::Widget* buyButton = widgets_->getWidgetByName("reborn_btn_buy"))
        buyButton->setEnabled(gold >= kPrice);
    const bool videoReady = OpJni::callIsVideoReady();
    if (engine::Widget* video = widgets_->getWidgetByName("btn_free"))
        video->setEnabled(videoReady);
    // Coins can be earned through a video or an offer, so either one is enough to enable the
    // button and show its marker.
    const bool canEarn = videoReady || OpJni::hasOffer();
    if (engine::Widget* coins = widgets_->getWidgetByName("btn_coins"))
        coins->setEnabled(canEarn);
    if (engine::Widget* marker = widgets_->getWidgetByName("btn_add"))
        marker->setVisible(canEarn);
}

void BumperQiuRebirth::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Add",
                                                             [this] { setButtonsTouch(true); });
}

void BumperQiuRebirth::onExit() {
    // The shop callback holds a bare this, so it must not stay registered once the layer has left
    // the scene.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    observingShop_ = false;
    // A video asked for from this offer revives only while the offer is up; once it is gone
    // (closed, bought, or revived), a late payout is an ordinary coin reward.
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
    Layer::onExit();
}

void BumperQiuRebirth::FreeGetBtnCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (closing_)
        return;
    const float rest = isVideoButton(widget) ? kVideoScale : 1.0f;
    // The pressed scales are absolute: the video button goes from 0.75 to 0.55, the others from 1
    // to 0.8.
    const float pressed = isVideoButton(widget) ? 0.55f : 0.8f;
    switch (type) {
        case engine::TouchEventType::Began:
            widget->runAction(engine::ScaleTo::create(kPressTime, pressed));
            break;
        case engine::TouchEventType::Cancelled:
            widget->runAction(engine::ScaleTo::create(kPressTime, rest));
            break;
        case engine::TouchEventType::Ended: {
            BGMControl::sharedSoundControl()->playEffect("btn");
            // The action is still running when the callback fires, and that callback may remove
            // the layer; both references keep the layer and the button valid until it returns.
            engine::RefPtr<BumperQiuRebirth> self(this);
            engine::RefPtr<engine::Widget> button(widget);
            widget->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(kPressTime, rest), engine::CallFunc::create([self, button] {
                     self->normalCallback(self.get(), button.get());
                 })}));
            break;
        }
        case engine::TouchEventType::Moved:
            break;
    }
}

void BumperQiuRebirth::normalCallback(engine::Node* node, engine::Widget* widget) {
    (void)node;
    // Checked again because 0.1 s passes between the release and this call, and another button may
    // have begun to close the offer in that time.
    if (closing_ || !widget)
        return;
    switch (widget->getTag()) {
        case kVideo:
            // Set before the video is started, so a payout that comes back early already finds the
            // revive flag. onExit() clears it.
            GlobalData::sharedGlobalData()->setfreeFuhuo(true);
            OpJni::callVideoPlay();
            break;
        case kBuy:
            // The button works only from 10 coins; a press that reaches here anyway gives up
            // like the close button instead of waiting for a shop that never opens.
            if (GlobalData::sharedGlobalData()->GetUserGold() >= kPrice)
                buy();
            else
                giveUp();
            break;
        case kEarnCoins:
            openFreeCoins();
            break;
        case kClose:
            giveUp();
            break;
        default:
            break;
    }
}

// May return null when no game layer is running; callers check for it.
LevelHud* BumperQiuRebirth::hud() {
    return LevelHud::inGameLayer(LevelHud::runningGameLayer());
}

void BumperQiuRebirth::buy() {
    engine::RefPtr<BumperQiuRebirth> self(this);
    if (LevelHud* levelHud = hud())
        levelHud->add3Bubble(false);
    BGMControl::sharedSoundControl()->playEffect("buy");
    removeFromParentAndCleanup(true);
}

void BumperQiuRebirth::openFreeCoins() {
    // A null HUD casts to null, so one test covers both cases. The tag lookup keeps a second
    // free-coins dialog from opening over the first.
    auto* hudNode = dynamic_cast<engine::Node*>(hud());
    if (!hudNode || hudNode->getChildByTag(kFreeCoinsTag))
        return;
    WatchAndDownloadReward* freeCoins = WatchAndDownloadReward::create();
    if (!freeCoins)
        return;
    BGMControl::sharedSoundControl()->playEffect("btn");
    // Hidden after the dialog was created, so a failed creation leaves the offer on screen.
    setVisible(false);
    // Registered before the dialog is added, so its closing message cannot be missed; the flag
    // prevents a double registration.
    if (!observingShop_) {
        observingShop_ = true;
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](void* object) { add3LayerHade(object); }, WatchAndDownloadReward::kShopClosed);
    }
    // Added to the HUD and not to this layer, since a child of a hidden layer would not be drawn.
    hudNode->addChild(freeCoins, kFreeCoinsZOrder, kFreeCoinsTag);
}

void BumperQiuRebirth::add3LayerHade(void* object) {
    (void)object;
    setVisible(true);
    engine::NotificationCenter::getInstance()->removeObserver(this, WatchAndDownloadReward::kShopClosed);
    observingShop_ = false;
    // The balance may have changed meanwhile: going from 4 coins to 14 turns the buy button on.
    shuaxin();
}

void BumperQiuRebirth::giveUp() {
    if (closing_)
        return;
    // Blocks presses whose animations are still running, so one failure dialog is opened.
    closing_ = true;
    engine::RefPtr<BumperQiuRebirth> self(this);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running) {
        // The result goes on the scene itself, so it stays when this layer removes itself below.
        if (BumperQiuVictory* result = BumperQiuVictory::create())
            running->addChild(result, BumperQiuVictory::kZOrder, BumperQiuVictory::kTag);
    }
    removeFromParentAndCleanup(true);
}
