/*
 * Runs a level's tutorial over the game as a dark shade, a widget layout and a list of pages held
 * by index. init() loads everything and shows page 0, the finished "Add" action makes the skip
 * picture tappable, and each accepted tap moves pageIndex_ on and calls flushShow(). There are two
 * ways out: running past the last page plays "Remove" and then finishes, while the first-shot
 * notification finishes at once. ended_ marks the first way as begun and closed_ marks the overlay
 * as gone, so the two cannot both close it.
 */
#include "screens/BumperQiuGuidence.h"

#include "data/BGMControl.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TouchGroup.h"
#include "screens/UIUtil.h"

namespace {
const float kPressTime = 0.03f;
const engine::Color3B kNoticeColour(255, 153, 18);
const int kLoop = 1;
const char* const kHiddenOnFingerPage[] = {"guid_main_pannel_pic", "guid_skip_pic", "guid_finger_flag"};
const char* const kTouchThroughOnFingerPage[] = {"guid_main_pannel", "guid_pannal_root"};
}  // namespace

bool BumperQiuGuidence::init() {
    if (!Layer::init())
        return false;
    // Marks the tutorial as running; finish() sets the flag to true once the overlay is off the
    // screen.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    addChild(widgets_);
    if (engine::Widget* skip =
            UIUtil::attachButton(widgets_, kLayoutFile, "guid_skip_pic", 0,
                                 [this](engine::Widget* sender, engine::TouchEventType type) {
                                     pannelTouchEvent(sender, type);
                                 })) {
        // The layout may give the picture a scale other than 1, so it is kept here and press
        // effects are worked out from it.
        skipScale_ = skip->getScale();
        // Until the overlay has come in, a tap does not turn the page.
        skip->setTouchEnabled(false);
    }
    level_ = UserData::sharedUserData()->currentLevel;
    // pages_ is a copy, so paging does not depend on the config's own list. An empty list makes
    // the flushShow() below go straight to the closing branch.
    pages_ = UiConfigRead::getInstance()->getGuidPicArray(level_).picarray;
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kHandFile);
    flushShow();
    return true;
}

void BumperQiuGuidence::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Subscribed once the transition is over; both onExit() and finish() unsubscribe, because the
    // callback holds a bare this.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](void*) { closeGuidCallback(); }, kFirstShot);
    engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Add", [this] {
        if (engine::Widget* skip = widgets_->getWidgetByName("guid_skip_pic"))
            skip->setTouchEnabled(true);
    });
}

void BumperQiuGuidence::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// Shows the page at pageIndex_ or starts the closing. With two pages, init() shows index 0, the
// first tap shows index 1, and the second tap makes the index 2, which equals the size and ends
// the tutorial.
void BumperQiuGuidence::flushShow() {
    if (ended_)
        return;
    if (pageIndex_ >= static_cast<int>(pages_.size())) {
        // Past the last page: the overlay leaves with its closing action and shows nothing more.
        ended_ = true;
        // The closing action calls back later, so this reference keeps the overlay alive until
        // then even if its parent drops it.
        engine::RefPtr<BumperQiuGuidence> self(this);
        engine::ActionManagerEx::getInstance()->playActionByName(kActionFile, "Remove",
                                                                 [self] { self->leadFingerCallback(); });
        return;
    }
    const GUIDITEM& page = pages_[pageIndex_];
    if (page.picname == kFingerPage)
        showFingerPage();
    else
        showPicturePage(page);
}

// Strips the overlay down to the shade and the hand. The skip picture is hidden too, so this page
// is left by the first shot and not by a tap.
void BumperQiuGuidence::showFingerPage() {
    for (const char* name : kHiddenOnFingerPage) {
        if (engine::Widget* widget = widgets_->getWidgetByName(name))
            widget->setVisible(false);
    }
    // Touches go through the overlay to the board, where the first shot closes it.
    for (const char* name : kTouchThroughOnFingerPage) {
        if (engine::Widget* widget = widgets_->getWidgetByName(name))
            widget->setTouchEnabled(false);
    }
    // The panel's own fill would tint the board; the thin shade layer added in init() stays.
    if (auto* panel = dynamic_cast<engine::Panel*>(widgets_->getWidgetByName("guid_main_pannel")))
        panel->setBackGroundColorEnabled(false);
    // The hand is made once and kept, so showing this page again does not stack a second one.
    if (hand_)
        return;
    hand_ = engine::Armature::create(kHandArmature);
    if (!hand_)
        return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    hand_->setPosition(visible.width / 2, visible.height / 2);
    hand_->getAnimation()->play("vfx_lead_animation", -1, kLoop);
    addChild(hand_);
}

void BumperQiuGuidence::showPicturePage(const GUIDITEM& page) {
    if (auto* notice = dynamic_cast<engine::Label*>(widgets_->getWidgetByName("guid_notice"))) {
        notice->setText(page.noticestr);
        notice->setColor(kNoticeColour);
        notice->setFontSize(static_cast<float>(page.fontsize));
    }
    // Pictures of all levels share one layout, so those named for any level are hidden before the
    // current one is shown. Hiding just the previous page would leave visible whatever the layout
    // shows by default.
    for (const GUIDPARAM& guid : UiConfigRead::getInstance()->guid_param) {
        for (const GUIDITEM& item : guid.picarray) {
            if (item.picname == kFingerPage)
                continue;
            if (engine::Widget* picture = widgets_->getWidgetByName(item.picname))
                picture->setVisible(false);
        }
    }
    if (engine::Widget* picture = widgets_->getWidgetByName(page.picname))
        picture->setVisible(true);
    else
        engine::log("%s has no tutorial page \"%s\"", kLayoutFile, page.picname.c_str());
}

void BumperQiuGuidence::pannelTouchEvent(engine::Widget* widget, engine::TouchEventType type) {
    if (ended_ || closed_)
        return;
    switch (type) {
        case engine::TouchEventType::Began:
            // Relative to the layout's scale: a picture resting at 0.5 shrinks to 0.4 while held
            // and returns to 0.5.
            widget->runAction(engine::ScaleTo::create(kPressTime, 0.8f * skipScale_));
            break;
        case engine::TouchEventType::Cancelled:
            widget->runAction(engine::ScaleTo::create(kPressTime, skipScale_));
            break;
        case engine::TouchEventType::Ended:
            widget->runAction(engine::ScaleTo::create(kPressTime, skipScale_));
            BGMControl::sharedSoundControl()->playEffect("btn");
            // The index moves before flushShow() reads it; the ended_ check above keeps further
            // taps from moving it during the closing action.
            ++pageIndex_;
            flushShow();
            break;
        case engine::TouchEventType::Moved:
            break;
    }
}

void BumperQiuGuidence::leadFingerCallback() {
    finish();
}

void BumperQiuGuidence::closeGuidCallback() {
    // The "Add" callback uses a bare this and widgets_, so the action is stopped before the
    // overlay can go.
    engine::ActionManagerEx::getInstance()->stopActionByName(kActionFile, "Add");
    // The "Remove" action is already playing and its callback will call finish().
    if (ended_)
        return;
    if (hand_) {
        hand_->getAnimation()->stop();
        hand_->removeFromParentAndCleanup(true);
        hand_ = nullptr;
    }
    finish();
}

void BumperQiuGuidence::finish() {
    // Runs once, whichever way the overlay closes.
    if (closed_)
        return;
    closed_ = true;
    // Leaving the parent may drop the last other reference while this method is still running.
    engine::RefPtr<BumperQiuGuidence> self(this);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    removeFromParentAndCleanup(true);
    UserData::sharedUserData()->setIsYingdaoEnd(true);
}
