/*
 * Shows the scrolling level list under a coin bar and turns taps into scene changes or messages to
 * the delegate. The table asks this layer for its row count, sizes and cells, and the button in a
 * cell reports back to onPlay. The chosen level travels through UserData::currentLevel, which
 * onPlay writes and goToMainScene reads, so it must be set before that call. Taps on the top bar
 * go to the delegate, with the widget's tag as the message code.
 */
#include "screens/OperationLayer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "data/BGMControl.h"
#include "data/CustomsCSVData.h"
#include "data/UiConfigRead.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TouchGroup.h"
#include "host/OpJni.h"
#include "screens/BumperQiuActing.h"
#include "screens/BumperQiuGiftAward.h"
#include "screens/IsLockSprite.h"
#include "screens/UIUtil.h"
#include "screens/UiDelegate.h"

namespace {

const float kPressTime = 0.03f;
// Higher than kTopBarZOrder, so the coins fall in front of the top bar.
const int kCoinShowerZOrder = 1000;
const char kCoinShower[] = "vfx_coin";
// Rounds of the coin shower over the map: about as long as the reward popup rains over it. The
// shower ends between two rounds, when every coin of the round has faded.
const int kCoinShowerRounds = 3;

}  // namespace

// Without side bars this is the design's aspect ratio, 720 / 1280 = 0.5625, divided by the
// screen's. A 720 x 1280 area gives 1, and 720 x 1600 gives 0.5625 / 0.45 = 1.25.
float OperationLayer::sizeFactor() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (GlobalData::sharedGlobalData()->haveSideBar)
        return 1280.0f / visible.height;
    return 0.5625f / (visible.width / visible.height);
}

// Six rows fill the list's height (930 / 155), and a larger offset shows later levels. With 30
// levels and rows of 155, levels 1 to 3 share (6 - 30) * 155 + 77.5 = -3642.5, the top end. Level
// 10 gives -17 * 155 + 77.5 = -2557.5. From level 27 on the offset stays at 77.5, the bottom end,
// so the three cases join without a jump.
float OperationLayer::contentOffsetFor(int level, int count, float rowHeight) {
    if (level < 4)
        return (6 - count) * rowHeight + rowHeight / 2;
    if (level <= count - 3)
        return (level - count + 3) * rowHeight + rowHeight / 2;
    return rowHeight / 2;
}

bool OperationLayer::init() {
    if (!Layer::init())
        return false;
    delegate_ = nullptr;
    mainScene_ = nullptr;
    CustomsCSVData::ShareLevelMapData();
    addBackground();
    createList();
    if (!createTopBar())
        return false;
    // Has to follow createTopBar, which looks up the label and buttons that are refreshed here.
    flushShow();
    // The gift dialog is added to the running scene, but during init this layer has no parent yet,
    // so the opening is put off for a moment.
    if (GlobalData::sharedGlobalData()->getGiftShow())
        scheduleOnce([this](float dt) { showGift(dt); }, "showGift", kGiftDelay);
    setTag(GameTags::kLevelMap);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void OperationLayer::addBackground() {
    engine::Sprite* background = engine::Sprite::create(kBackground);
    if (!background)
        return;
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    background->setPosition(window.width / 2, window.height / 2);
    const engine::Size& size = background->getContentSize();
    // Each axis is scaled on its own, so the picture covers the window without keeping its
    // proportions.
    background->setScaleX(window.width / size.width);
    background->setScaleY(window.height / size.height);
    addChild(background);
}

void OperationLayer::createList() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float f = sizeFactor();
    table_ = engine::TableView::create(this, engine::Size(visible.width, kListHeight * f));
    if (!table_)
        return;
    table_->setDelegate(this);
    table_->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    table_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    table_->setPosition(0, visible.height / 2 - kListHeight / 2 * f);
    addChild(table_);
    table_->reloadData();

    UserData* user = UserData::sharedUserData();
    int level = user->currentLevel;
    // A current level of 0 means none is chosen; the list then rests at the unlock level.
    if (level == 0)
        level = user->GetUnlockLevel();
    const int count = static_cast<int>(numberOfCellsInTableView(table_));
    table_->setContentOffset(engine::Vec2(0, contentOffsetFor(level, count, kCellHeight * f)));
}

bool OperationLayer::createTopBar() {
    topBar_ = UIUtil::loadLayout(kLayoutFile, UIUtil::topLayoutOffset());
    if (!topBar_)
        return false;
    addChild(topBar_, kTopBarZOrder);
    // The cast gives null when the widget is absent or of another type, and flushShow then leaves
    // the balance out.
    coinLabel_ = dynamic_cast<engine::AtlasLabel*>(topBar_->getWidgetByName("AtlasLabel_coins"));
    backButton_ = topBar_->getWidgetByName("btn_back");
    coinButton_ = topBar_->getWidgetByName("btn_coins");
    freeCoinsButton_ = topBar_->getWidgetByName("btn_FreeCoins");
    addMarker_ = topBar_->getWidgetByName("btn_add");
    // Both coin buttons send the same code. btnCalback also uses that code to choose their scale.
    attachButton(coinButton_, DelegateCodes::kOpenFreeCoins);
    attachButton(backButton_, DelegateCodes::kBackToMenu);
    attachButton(freeCoinsButton_, DelegateCodes::kOpenFreeCoins);
    return true;
}

// A button absent from the layout costs only a log line; the screen is still created without it.
void OperationLayer::attachButton(engine::Widget* widget, int tag) {
    if (!widget) {
        engine::log("OperationLayer: %s lacks a button (tag %d)", kLayoutFile, tag);
        return;
    }
    widget->setTag(tag);
    widget->addTouchEventListener(
        [this](engine::Widget* sender, engine::TouchEventType type) { btnCalback(sender, type); });
}

unsigned OperationLayer::numberOfCellsInTableView(engine::TableView* table) {
    (void)table;
    // A negative count would turn into a huge number of rows when made unsigned, so it is raised
    // to 0 first.
    return static_cast<unsigned>(std::max(0, UiConfigRead::getInstance()->levelCount));
}

engine::Size OperationLayer::tableCellSizeForIndex(engine::TableView* table, unsigned idx) {
    (void)table;
    (void)idx;
    // This height must equal the row height createList passes to contentOffsetFor, or the list
    // would rest at the wrong level.
    return engine::Size(720, kCellHeight * sizeFactor());
}

// Every call builds a new cell instead of reusing an old one, so lock state, stars and score are
// read afresh. Row 0 is level 1.
engine::TableViewCell* OperationLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    (void)table;
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell)
        return nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    cell->setContentSize(engine::Size(visible.width, kCellHeight * sizeFactor()));
    if (IsLockSprite* button = IsLockSprite::create(static_cast<int>(idx) + 1, this,
                                                    [this](engine::Node* sender) { onPlay(sender); }))
        cell->addChild(button);
    return cell;
}

void OperationLayer::onPlay(engine::Node* sender) {
    UserData::sharedUserData()->currentLevel = sender->getTag() - IsLockSprite::kButtonTagBase;
    BGMControl::sharedSoundControl()->playEffect("btn");
    goToMainScene(sender);
}

void OperationLayer::goToMainScene(engine::Node* sender) {
    (void)sender;
    engine::Director* director = engine::Director::getInstance();
    // Level 5 goes straight to the loading scene; from level 6 on the dialog opens over the map,
    // which stays in place. The sender plays no part, which is why showGift can pass null.
    if (UserData::sharedUserData()->currentLevel >= kFirstGiftLevel) {
        engine::Scene* running = director->getRunningScene();
        BumperQiuGiftAward* gift = BumperQiuGiftAward::create();
        if (running && gift)
            running->addChild(gift, kGiftZOrder, GameTags::kGiftDialog);
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    if (BumperQiuActing* loading = BumperQiuActing::create())
        scene->addChild(loading);
    director->replaceScene(scene);
}

void OperationLayer::showGift(float dt) {
    (void)dt;
    goToMainScene(nullptr);
}

void OperationLayer::btnCalback(engine::Widget* widget, engine::TouchEventType type) {
    const bool coinButton = widget->getTag() == DelegateCodes::kOpenFreeCoins;
    // The coin buttons rest at 0.8 and shrink to 0.6, the back button goes from 1.0 to 0.8.
    // Release and cancel must return to the same rest value, or a button would keep a different
    // size after a touch.
    const float rest = coinButton ? 0.8f : 1.0f;
    switch (type) {
        case engine::TouchEventType::Began:
            widget->runAction(engine::ScaleTo::create(kPressTime, coinButton ? 0.6f : 0.8f));
            break;
        case engine::TouchEventType::Cancelled:
            widget->runAction(engine::ScaleTo::create(kPressTime, rest));
            break;
        case engine::TouchEventType::Ended: {
            widget->runAction(engine::ScaleTo::create(kPressTime, rest));
            BGMControl::sharedSoundControl()->playEffect("btn");
            // Either branch below may take this layer out of its parent and drop the last
            // reference to it. The extra reference keeps it alive until the block ends.
            engine::RefPtr<OperationLayer> self(this);
            if (delegate_)
                delegate_->removeThisNode(widget->getTag(), this);
            else
                removeFromParentAndCleanup(true);
            break;
        }
        case engine::TouchEventType::Moved:
            break;
    }
}

void OperationLayer::flushShow() {
    if (coinLabel_) {
        int coins = GlobalData::sharedGlobalData()->GetUserGold();
        // A negative balance is displayed as 0; the stored amount is not changed.
        coinLabel_->setStringValue(std::to_string(std::max(0, coins)));
    }
    // The offer wall is asked only when no video is ready.
    const bool canEarn = OpJni::callIsVideoReady() || OpJni::hasOffer();
    if (canEarn) {
        if (addMarker_)
            addMarker_->setVisible(true);
        if (coinButton_)
            coinButton_->setEnabled(true);
        return;
    }
    // With nothing to earn, the free-coins button disappears, while the coin button is only
    // disabled.
    if (freeCoinsButton_) {
        freeCoinsButton_->setVisible(false);
        freeCoinsButton_->setEnabled(false);
    }
    if (addMarker_)
        addMarker_->setVisible(false);
    if (coinButton_)
        coinButton_->setEnabled(false);
}

// Passing an object skips the shower and only refreshes. The balance is also refreshed when the
// shower cannot be created.
void OperationLayer::flushShow(engine::Ref* object) {
    if (!object) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        if (engine::Armature* shower = engine::Armature::create(kCoinShower)) {
            shower->setPosition(visible.width / 2, visible.height);
            addChild(shower, kCoinShowerZOrder);
            rainCoinsFor(shower, kCoinShowerRounds);
        }
    }
    flushShow();
}

void OperationLayer::rainCoinsFor(engine::Armature* shower, int rounds) {
    engine::ArmatureAnimation* animation = shower->getAnimation();
    animation->play(kCoinShower, -1, 1);
    // The counter has to outlive this method, and copies of the callback must share it, so it is
    // held by a shared pointer.
    auto roundsLeft = std::make_shared<int>(rounds);
    animation->setMovementEventCallFunc(
        [roundsLeft](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            // Other events return before the decrement and do not count as rounds. With 3 rounds,
            // the first two completions leave 2 and 1, and the third reaches 0 and ends the
            // shower.
            if (type != engine::MovementEventType::LoopComplete || --*roundsLeft > 0)
                return;
            armature->getAnimation()->stop();
            // Removal comes last because it may destroy the armature.
            armature->removeFromParent();
        });
}

// Leaving the map empties the layout and texture caches, so a screen that needs one of these
// pictures through the cache has to load it again.
void OperationLayer::onExit() {
    Layer::onExit();
    engine::GUIReader::getInstance()->purge();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
