/*
 * Shows a rating dialog whose two buttons store a new level threshold and then hand control to the
 * HUD. The layer builds itself on first entry and keeps its buttons dead until the "Add" action
 * ends. A press goes through mainBtnCallback(), which plays the release animation, to
 * normalCallback(), which saves the answer and picks CloseRate() or CloseRate1(). busy_ holds back
 * presses while an answer is handled, and closed_ lets one closing path run once.
 */
#include "screens/BumperQiuPraise.h"

#include "data/GlobalData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/TouchGroup.h"
#include "host/OpJni.h"
#include "hud/LevelHud.h"
#include "screens/UIUtil.h"

namespace {
const float kPressTime = 0.1f;
}

void BumperQiuPraise::onEnter() {
    Layer::onEnter();
    buildOnce();
}

// onEnter() runs again if the layer is put back on a scene, so built_ prevents a second shade and
// a second set of widgets.
void BumperQiuPraise::buildOnce() {
    if (built_)
        return;
    built_ = true;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    // Without its layout the dialog stays an empty shade.
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return;
    widgets_->setTouchPriority(kTouchPriority);
    addChild(widgets_);
    attachButton("btn_rate", kRate);
    attachButton("btn_close", kDecline);
    // The layout holds both texts: "rate" shows after a win and "reborn" after a loss, matching
    // what CloseRate() will do.
    const bool won = GlobalData::sharedGlobalData()->getGameWin();
    if (engine::Widget* rate = widgets_->getWidgetByName("rate"))
        rate->setVisible(won);
    if (engine::Widget* reborn = widgets_->getWidgetByName("reborn"))
        reborn->setVisible(!won);
    setButtonsTouch(false);
}

void BumperQiuPraise::attachButton(const char* name, int tag) {
    UIUtil::attachButton(
        widgets_, kLayoutFile, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { mainBtnCallback(sender, type); });
}

// Needs widgets_ to be loaded; callers check that first.
void BumperQiuPraise::setButtonsTouch(bool enabled) {
    for (const char* name : {"btn_rate", "btn_close"}) {
        if (engine::Widget* button = widgets_->getWidgetByName(name))
            button->setTouchEnabled(enabled);
    }
}

void BumperQiuPraise::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (!widgets_) {
        // Without buttons the player could not leave the dialog: it moves on to the result
        // dialog by itself, as a decline would, but leaves the stored threshold alone.
        engine::log("%s yields no widget: the rate dialog closes at once", kLayoutFile);
        // Run from the scheduler, so the layer does not remove itself in the middle of its own
        // enter callback.
        scheduleOnce([this](float) { CloseRate1(); }, "praise_empty", 0);
        return;
    }
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Add",
                                                             [this] { setButtonsTouch(true); });
}

void BumperQiuPraise::mainBtnCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (busy_)
        return;
    if (!UIUtil::followPress(widget, type, kPressTime))
        return;
    // Set before the 0.1 s scale-back, so a second release during the animation cannot queue
    // another answer.
    busy_ = true;
    const int tag = widget->getTag();
    // Keeps the dialog alive until the sequence has called normalCallback().
    engine::RefPtr<BumperQiuPraise> self(this);
    widget->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kPressTime, 1.0f),
                                  engine::CallFunc::create([self, tag] { self->normalCallback(tag); })}));
}

void BumperQiuPraise::normalCallback(int tag) {
    // The pause counts from here, so with the animation a press blocks the next one for about 0.6
    // s.
    scheduleOnce([this](float) { busy_ = false; }, "praise_busy", kBusyTime);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    const int rateLevel = store->getIntegerForKey(kRateLevelKey, kDefaultRateLevel);
    switch (tag) {
        case kRate:
            OpJni::callToMarket();
            store->setBoolForKey(kHaveRateKey, true);
            // Rating doubles the threshold: from the default 6 it becomes 12, then 24. Declining
            // adds 5 instead, so 6 becomes 11, then 16.
            store->setIntegerForKey(kRateLevelKey, rateLevel * 2);
            // Written out before the dialog closes, so the answer is not lost if the game stops
            // there.
            store->flush();
            // The dialog stays up for a second after the market call before the HUD moves on.
            scheduleOnce([this](float) { CloseRate(); }, "praise_close", kRateCloseDelay);
            break;
        case kDecline:
            store->setIntegerForKey(kRateLevelKey, rateLevel + kDeclineStep);
            store->flush();
            CloseRate1();
            break;
        default:
            break;
    }
}

void BumperQiuPraise::CloseRate() {
    if (closed_)
        return;
    // Set before the HUD is called, so a close triggered from inside that call returns at once.
    closed_ = true;
    // The revive takes this dialog off the HUD; it is kept alive until it has removed itself.
    engine::RefPtr<BumperQiuPraise> self(this);
    if (LevelHud* hud = LevelHud::inGameLayer(LevelHud::runningGameLayer())) {
        if (GlobalData::sharedGlobalData()->getGameWin())
            hud->toWinlayer();
        else
            hud->GameResurrection();
    }
    removeDialog();
}

// Unlike CloseRate(), this shows the result dialog after a loss as well, with no revive.
void BumperQiuPraise::CloseRate1() {
    if (closed_)
        return;
    closed_ = true;
    engine::RefPtr<BumperQiuPraise> self(this);
    if (LevelHud* hud = LevelHud::inGameLayer(LevelHud::runningGameLayer()))
        hud->toWinlayer();
    removeDialog();
}

void BumperQiuPraise::removeDialog() {
    removeAllChildrenWithCleanup(true);
    // The group was a child and may be freed by now, so the pointer must not outlive it. Callers
    // hold a reference to the dialog, which makes the removal below safe to return from.
    widgets_ = nullptr;
    removeFromParentAndCleanup(true);
}
