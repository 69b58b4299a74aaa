/*
 * Shows a closed box over a shade and, on each tap, draws a reward of 1, 3 or 5 bubbles. The drawn
 * number goes to GlobalData, and the layer itself keeps only the picture. A tap runs refreshBtn,
 * palyGiftAnimation and CreateGift in one go, and a further tap draws again and overwrites the
 * earlier number. The draw count is shared by all instances and shifts the odds. Both buttons
 * close the layer, and the play button also moves on to the loading screen.
 */
#include "screens/BumperQiuGiftAward.h"

#include <string>

#include "data/BGMControl.h"
#include "data/GlobalData.h"
#include "data/RandomUnit.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TouchGroup.h"
#include "host/OpJni.h"
#include "screens/BumperQiuActing.h"
#include "screens/UIUtil.h"

// Static, so both values outlive the dialog: reopening it goes on with the odds reached so far
// until resetDraws is called.
int BumperQiuGiftAward::click_time = 0;
bool BumperQiuGiftAward::Can_click_refresh = true;

namespace {

const float kPressTime = 0.03f;
const int kBoxZOrder = 50;
const int kBoxMenuZOrder = 20;
const int kSparkZOrder = 600;
const int kRewardZOrder = 500;
const int kLoop = 1;

engine::Armature* playingArmature(const char* movement, bool loop) {
    engine::Armature* armature = engine::Armature::create(BumperQiuGiftAward::kArmature);
    if (armature)
        armature->getAnimation()->play(movement, -1, loop ? kLoop : 0);
    return armature;
}

}  // namespace

// Splits the roll at two limits that fall by 5 with each draw. On draw 0, rolls below 20 give 1,
// 20 to 79 give 3, and the rest 5; on draw 2 the limits are 10 and 70. From draw 4 on, the lower
// limit is 0 or less, so a roll of 0 or more can't give 1, and the upper limit stays at 60 instead
// of falling further.
int BumperQiuGiftAward::giftBubblesFor(int r, int drawNumber) {
    const int oneBelow = 20 - 5 * drawNumber;
    const int threeBelow = oneBelow > 0 ? 80 - 5 * drawNumber : 60;
    if (r < oneBelow)
        return 1;
    if (r < threeBelow)
        return 3;
    return 5;
}

int BumperQiuGiftAward::rollDraw() {
    // The cast cuts off the fraction: a random value of 0.5 gives 49.5 and so a roll of 49.
    return static_cast<int>(randomUnit() * 99);
}

void BumperQiuGiftAward::resetDraws() {
    click_time = 0;
    Can_click_refresh = true;
}

bool BumperQiuGiftAward::init() {
    if (!Layer::init())
        return false;
    if (!loadLayout())
        return false;
    return true;
}

bool BumperQiuGiftAward::loadLayout() {
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    widgets_->setTouchPriority(kTouchPriority);
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    if (engine::Widget* panel = widgets_->getWidgetByName("play_panel")) {
        // Moves the panel's layout height to the visible area. With a panel at 640 and a visible
        // height of 1180, this is 640 - 50 - 10 = 580. The box, the tap area, the sparks and the
        // reward are all placed from this value.
        panelY_ = panel->getPositionY() - (1280 - visibleHeight) / 2 - 10;
        panelHeight_ = panel->getContentSize().height;
    } else {
        engine::log("BumperQiuGiftAward: %s has no \"play_panel\"", kLayoutFile);
        panelY_ = visibleHeight / 2;
    }
    return true;
}

void BumperQiuGiftAward::onEnter() {
    Layer::onEnter();
    // A later entrance must not build the content twice, nor reach the reset below, which would
    // wipe a reward already drawn.
    if (getChildrenCount() > 0)
        return;  // built on the first entrance
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile);
    GlobalData* global = GlobalData::sharedGlobalData();
    // Clears the number of an earlier dialog, so closing without a draw leaves a reward of 0.
    global->setGiftBubbleNum(0);
    global->setGiftShow(false);

    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    addChild(widgets_, kLayoutZOrder);
    attachButton("btn_close", kCloseTag);
    attachButton("btn_ADplay", kPlayTag);
    showPlayButton();
    // The cast gives null for a missing widget as well as for one of another type; the level
    // number is then left out.
    if (auto* level = dynamic_cast<engine::AtlasLabel*>(widgets_->getWidgetByName("AtlasLabel_level")))
        level->setStringValue(std::to_string(UserData::sharedUserData()->currentLevel));
    buildClosedBox();
}

void BumperQiuGiftAward::attachButton(const char* name, int tag) {
    UIUtil::attachButton(
        widgets_, kLayoutFile, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { btnCallback(sender, type); });
}

void BumperQiuGiftAward::showPlayButton() {
    if (engine::Widget* play = widgets_->getWidgetByName("btn_ADplay")) {
        play->setVisible(true);
        play->setEnabled(true);
    }
}

void BumperQiuGiftAward::buildClosedBox() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Size boxSize(visible.width, panelHeight_ / 2 - 100);
    engine::Node* box = engine::Node::create();
    box->setContentSize(boxSize);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(director->getWinSize().width / 2, panelY_);
    addChild(box, kBoxZOrder, kBoxTag);
    if (engine::Armature* closed = playingArmature("vfx_libaohe1_Static", true)) {
        closed->setScale(0.8f);
        closed->setPosition(boxSize.width / 2, boxSize.height / 2);
        box->addChild(closed);
    }
    // The whole box is one invisible button.
    engine::MenuItem* tapArea =
        engine::MenuItem::create([this](engine::Node* sender) { refreshBtn(sender); });
    tapArea->setContentSize(boxSize);
    tapArea->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tapArea->setPosition(visible.width / 2, panelY_);
    // The menu hangs on the layer and not on the box, so it stays when refreshBtn removes the box,
    // and the reward can be tapped for another draw.
    engine::Menu* menu = engine::Menu::createWithItems({tapArea});
    menu->setTouchPriority(kTouchPriority);
    menu->setPosition(0, 0);
    addChild(menu, kBoxMenuZOrder);
}

void BumperQiuGiftAward::refreshBtn(engine::Node* sender) {
    (void)sender;
    if (!Can_click_refresh)
        return;
    // The tag marks the closed box before the first draw and the previous reward afterwards, so
    // one call clears either. The flag lowered next is raised again at the end of CreateGift.
    removeChildByTag(kBoxTag, true);
    Can_click_refresh = false;
    palyGiftAnimation();
}

void BumperQiuGiftAward::palyGiftAnimation() {
    showPlayButton();
    BGMControl::sharedSoundControl()->playEffect("ui_open_chest");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (engine::Armature* sparks = playingArmature("vfx_libaohe1_Lizi", false)) {
        sparks->setPosition(visible.width / 2, panelY_);
        // Gone after its first event; removed on the next frame, outside the animation's step.
        sparks->getAnimation()->setMovementEventCallFunc(
            [](engine::Armature* armature, engine::MovementEventType, const std::string&) {
                // Further movement events can arrive before the removal has run, and the tag keeps
                // a second removal from being queued. Here it is an action tag, separate from the
                // child tag of the same value.
                if (!armature->getActionByTag(kBoxTag))
                    armature->runAction(engine::RemoveSelf::create())->setTag(kBoxTag);
            });
        addChild(sparks, kSparkZOrder);
    }
    CreateGift();
}

void BumperQiuGiftAward::CreateGift() {
    OpJni::showGiftAd();
    // The count is passed before it is raised below, so the first draw uses the odds of draw 0.
    const int bubbles = giftBubblesFor(rollDraw(), click_time);
    GlobalData::sharedGlobalData()->setGiftBubbleNum(bubbles);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const std::string picture = "MasterMap/" + std::to_string(bubbles) + ".png";
    engine::Node* reward = engine::Sprite::create(picture);
    if (!reward)
        reward = engine::Node::create();  // the tag must still mark the drawn reward
    reward->setPosition(visible.width / 2, panelY_ + 20);
    addChild(reward, kRewardZOrder, kBoxTag);
    if (engine::Armature* shine = playingArmature("vfx_libaohe1_Shuaxin", true)) {
        shine->setScale(1.5f);
        // Placed relative to the picture's width: 200 wide gives x = 164. The empty node used for
        // a missing picture has no width, so x is 0.
        shine->setPosition(reward->getContentSize().width * 0.82f, 30);
        reward->addChild(shine);
    }
    Can_click_refresh = true;
    ++click_time;
}

void BumperQiuGiftAward::closeBox() {
    engine::RefPtr<BumperQiuGiftAward> self(this);
    BGMControl::sharedSoundControl()->playEffect("btn");
    removeFromParentAndCleanup(true);  // runs the stage exit
}

void BumperQiuGiftAward::btnCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (!UIUtil::followPress(widget, type, kPressTime))
        return;
    if (busy_)
        return;
    engine::RefPtr<BumperQiuGiftAward> self(this);  // closing drops the scene's reference
    // Raised before closing and not lowered here, so one accepted press is all this instance
    // handles.
    busy_ = true;
    BGMControl::sharedSoundControl()->playEffect("btn");
    // Read before closeBox, so the choice between closing and playing doesn't depend on the widget
    // after the layer has left the scene.
    const int tag = widget->getTag();
    closeBox();
    if (tag == kPlayTag) {
        engine::Scene* scene = engine::Scene::create();
        if (BumperQiuActing* loading = BumperQiuActing::create())
            scene->addChild(loading);
        engine::Director::getInstance()->replaceScene(scene);
    }
}
