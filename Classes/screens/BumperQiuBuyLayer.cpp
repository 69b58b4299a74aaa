/*
 * Runs a shop dialog whose contents come from GlobalData and the UI configuration. init loads the
 * layout and stores three callbacks that are handed to the layout's "Add" and "Remove" actions:
 * one unlocks the buttons, one hides the dialog, one takes it off the scene. A press goes from
 * buyBtCallback to released, which opens the free-coins dialog, closes, or buys through sureBuy
 * and then closes. Stepping aside for the free-coins dialog and coming back is driven by
 * NotificationCenter messages, and refreshShow then rereads the prop and the balance.
 */
#include "screens/BumperQiuBuyLayer.h"

#include <stdlib.h>

#include <string>

#include "data/BGMControl.h"
#include "data/GlobalData.h"
#include "data/UiConfigRead.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"
#include "host/OpJni.h"
#include "screens/UIUtil.h"
#include "screens/WatchAndDownloadReward.h"

namespace {
const float kPressTime = 0.03f;
const int kOffers = 3;
// The three arrays run in step: index 1 is btn_buy_3, item_b and AtlasLabel_3, which together make
// up the second offer.
const char* const kBuyButtons[] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};
const char* const kPictures[] = {"item_a", "item_b", "item_c"};
const char* const kPriceLabels[] = {"AtlasLabel_1", "AtlasLabel_3", "AtlasLabel_9"};
}  // namespace

bool BumperQiuBuyLayer::init() {
    if (!Layer::init())
        return false;
    prop_ = GlobalData::sharedGlobalData()->getBuySkillType();
    shade_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity));
    addChild(shade_, 0, kShadeTag);
    BGMControl::sharedSoundControl()->playEffect("target");
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    addChild(widgets_, kLayoutZOrder);
    attachButton("item_btn_close", kClose);
    attachButton("btn_buy_1", kBuy1);
    attachButton("btn_buy_3", kBuy2);
    attachButton("btn_buy_9", kBuy3);
    attachButton("btn_coins", kEarnCoins);

    // Goes with "Remove" when the dialog steps aside: it hides but stays in the scene, so that
    // setLayerShow can bring it back.
    shopBeginCallBack_ = [this] {
        widgets_->setVisible(false);
        shade_->setVisible(false);
        refreshShow();
    };
    // Goes with "Remove" when the dialog closes for good. self keeps the layer, and with it this
    // stored function, alive until the body ends.
    buyFinishCallBack_ = [this] {
        engine::RefPtr<BumperQiuBuyLayer> self(this);
        // The range 20011 to 20014 takes in the close button as well as the buy buttons, so the
        // message also goes out when nothing was bought.
        if (pressedTag_ >= kClose && pressedTag_ <= kBuy3)
            engine::NotificationCenter::getInstance()->postNotification(kBoughtMessage);
        removeFromParentAndCleanup(true);
    };
    enterOkCallBack_ = [this] { setTouchOfGuardedWidgets(true); };
    refreshShow();
    // The close, buy and picture widgets take no touch until the callback given to the "Add"
    // action turns it on.
    setTouchOfGuardedWidgets(false);
    return true;
}

void BumperQiuBuyLayer::attachButton(const char* name, int tag) {
    UIUtil::attachButton(
        widgets_, kLayoutFile, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { buyBtCallback(sender, type); });
}

void BumperQiuBuyLayer::setTouchOfGuardedWidgets(bool enabled) {
    std::vector<const char*> names = {"item_btn_close"};
    names.insert(names.end(), std::begin(kBuyButtons), std::end(kBuyButtons));
    names.insert(names.end(), std::begin(kPictures), std::end(kPictures));
    for (const char* name : names) {
        if (engine::Widget* widget = widgets_->getWidgetByName(name))
            widget->setTouchEnabled(enabled);
    }
}

const SKILLITEMS* BumperQiuBuyLayer::offers() const {
    const std::vector<SKILLITEMS>& items = UiConfigRead::getInstance()->skillitems;
    // The prop number is an index into the configured list, so a list of 4 accepts 0 to 3. The
    // returned pointer aims into that vector and holds only while the vector is left unchanged.
    if (prop_ < 0 || prop_ >= static_cast<int>(items.size()))
        return nullptr;
    return &items[prop_];
}

void BumperQiuBuyLayer::refreshShow() {
    prop_ = GlobalData::sharedGlobalData()->getBuySkillType();
    showOffers();
    const bool canEarn = OpJni::callIsVideoReady() || OpJni::hasOffer();
    if (engine::Widget* coins = widgets_->getWidgetByName("btn_coins"))
        coins->setEnabled(canEarn);
    if (engine::Widget* marker = widgets_->getWidgetByName("btn_add"))
        marker->setVisible(canEarn);
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(widgets_->getWidgetByName("AtlasLabel_coins")))
        label->setStringValue(std::to_string(GlobalData::sharedGlobalData()->GetUserGold()));
    showNotice();
}

void BumperQiuBuyLayer::showOffers() {
    const SKILLITEMS* items = offers();
    if (!items)
        engine::log("BumperQiuBuyLayer: no offers for prop %d", prop_);
    const int gold = GlobalData::sharedGlobalData()->GetUserGold();
    for (int k = 0; k < kOffers; ++k) {
        engine::Widget* buyButton = widgets_->getWidgetByName(kBuyButtons[k]);
        // Disabled first, so a missing offer list or a price above the balance leaves the button
        // off.
        if (buyButton)
            buyButton->setEnabled(false);
        if (!items)
            continue;
        const SKILLIT& offer = items->param[k];
        if (auto* picture = dynamic_cast<engine::ImageView*>(widgets_->getWidgetByName(kPictures[k]))) {
            picture->loadTexture(offer.picpath);
            picture->setScale(offer.scal);
        }
        if (auto* price = dynamic_cast<engine::AtlasLabel*>(widgets_->getWidgetByName(kPriceLabels[k])))
            price->setStringValue(offer.goldstr);
        // The price is parsed from the label text here, while sureBuy charges goldnumber, so both
        // fields of an offer must state the same amount. A price of "200" is still on sale with
        // exactly 200 coins.
        if (buyButton && atoi(offer.goldstr.c_str()) <= gold)
            buyButton->setEnabled(true);
    }
}

void BumperQiuBuyLayer::showNotice() {
    auto* notice = dynamic_cast<engine::Label*>(widgets_->getWidgetByName("item_text"));
    if (!notice)
        return;
    for (const BUYNOTICE& entry : UiConfigRead::getInstance()->buy_notice) {
        // The loop runs to the end, so of several entries for one prop the last sets the text.
        if (entry.skillth != prop_)
            continue;
        notice->setText(entry.noticestr);
        notice->setFontSize(static_cast<float>(entry.fontsize));
    }
}

void BumperQiuBuyLayer::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The layer listens for the hide message that it posts itself in released.
    centre->addObserver(
        this, [this](void*) { setLayerHade(); }, kHideMessage);
    centre->addObserver(
        this, [this](void*) { setLayerShow(); }, WatchAndDownloadReward::kShopClosed);
}

void BumperQiuBuyLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    setLayerShow();
}

void BumperQiuBuyLayer::onExit() {
    // The observers capture this, so they must be gone before the layer can be destroyed.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void BumperQiuBuyLayer::setLayerShow() {
    widgets_->setVisible(true);
    shade_->setVisible(true);
    refreshShow();
    std::function<void()> enterOk = enterOkCallBack_;
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Add", enterOk);
}

void BumperQiuBuyLayer::setLayerHade() {
    std::function<void()> begin = shopBeginCallBack_;
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Remove", begin);
}

void BumperQiuBuyLayer::buyBtCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (buying_)
        return;
    if (!UIUtil::followPress(widget, type, kPressTime))
        return;
    widget->runAction(engine::ScaleTo::create(kPressTime, 1.0f));
    released(widget->getTag());
}

void BumperQiuBuyLayer::released(int tag) {
    pressedTag_ = tag;
    switch (tag) {
        case kEarnCoins:
            if (WatchAndDownloadReward* freeCoins = WatchAndDownloadReward::create()) {
                engine::NotificationCenter::getInstance()->postNotification(kHideMessage);
                // The dialog is a child of this layer and not of widgets_, so hiding the layout
                // and the shade leaves it visible.
                addChild(freeCoins, kFreeCoinsZOrder);
            }
            break;
        case kClose:
            BGMControl::sharedSoundControl()->playEffect("btn");
            playRemove();
            break;
        case kBuy1:
        case kBuy2:
        case kBuy3:
            // Turns the tag into an offer number: 20013 - 20012 + 1 = 2. A refused purchase leaves
            // the shop open.
            if (sureBuy(tag - kBuy1 + 1))
                playRemove();
            break;
        default:
            playRemove();
            break;
    }
}

void BumperQiuBuyLayer::playRemove() {
    // Closing: a late press must not buy or close a second time.
    buying_ = true;
    std::function<void()> finish = buyFinishCallBack_;
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Remove", finish);
}

bool BumperQiuBuyLayer::sureBuy(int offer) {
    const SKILLITEMS* items = offers();
    if (!items || offer < 1 || offer > kOffers)
        return false;
    const SKILLIT& chosen = items->param[offer - 1];
    GlobalData* global = GlobalData::sharedGlobalData();
    const int gold = global->GetUserGold();
    if (gold < chosen.goldnumber)
        return false;
    buying_ = true;
    BGMControl::sharedSoundControl()->playEffect("buy");
    global->SetXXSkillNum(prop_, chosen.beishunumber);
    // Charges the price checked above: 500 coins and a price of 200 leave 300, and a balance equal
    // to the price leaves 0.
    global->SetUserGold(gold - chosen.goldnumber);
    return true;
}
