/*
 * Pays out a coin reward and announces it in a popup that takes touches and removes itself. init
 * takes the amount from OpJni and onEnter starts two timers: the first runs load, which pays and
 * builds the popup, the second runs removeLayer. The credit goes to the balance in GlobalData, and
 * then the running screen is told to show the new sum.
 */
#include "screens/BumperQiuGoldsLayer.h"

#include <string>

#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "hud/LevelHud.h"
#include "data/BGMControl.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/OpJni.h"
#include "screens/OperationLayer.h"
#include "screens/WatchAndDownloadReward.h"

namespace {
const int kShadeOpacity = 50;
const int kCoinShowerZOrder = 1000;
const char kCoinShower[] = "vfx_coin";
}  // namespace

bool BumperQiuGoldsLayer::init() {
    if (!Layer::init())
        return false;
    // Copied at creation, so a later change of the reward leaves this popup's amount alone.
    amount_ = OpJni::_coinsReward;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(visible.width / 2, visible.height / 2);
    setTouchEnabled(true);
    return true;
}

void BumperQiuGoldsLayer::registerWithTouchDispatcher() {
    // Registered as swallowing: with onTouchBegan returning true, a touch does not go on to
    // delegates that come later in priority.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool BumperQiuGoldsLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    return true;
}

void BumperQiuGoldsLayer::onEnter() {
    Layer::onEnter();
    scheduleOnce([this](float dt) { load(dt); }, "load", kCreditDelay);
    // Both delays count from here, so the removal delay must be the longer one for the coins to be
    // paid. The sound delay starts later, in load.
    scheduleOnce([this](float dt) { removeLayer(dt); }, "remove", kRemoveDelay);
}

// Looks for the game layer first, then for the main scene. Either path credits once and returns,
// so a scene holding both pays one time; with neither, the balance stays as it is and the result
// is false.
bool BumperQiuGoldsLayer::creditRunningScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    GlobalData* global = GlobalData::sharedGlobalData();
    if (engine::Node* game = running->getChildByTag(GameTags::kGameLayer)) {
        // Balance first, then the redraw, so that the HUD finds the new sum: 120 coins and a
        // reward of 30 make 150.
        global->SetUserGold(global->GetUserGold() + amount_);
        if (LevelHud* hud = LevelHud::inGameLayer(game))
            hud->refreshGold();
        return true;
    }
    engine::Node* mainScene = running->getChildByTag(GameTags::kMainScene);
    if (!mainScene)
        return false;
    global->SetUserGold(global->GetUserGold() + amount_);
    // The map and the dialog are both optional: the cast of a missing child gives null and its
    // refresh is skipped.
    if (auto* map = dynamic_cast<OperationLayer*>(mainScene->getChildByTag(GameTags::kLevelMap)))
        map->flushShow(nullptr);
    if (auto* dialog =
            dynamic_cast<WatchAndDownloadReward*>(mainScene->getChildByTag(GameTags::kFreeCoinsDialog)))
        dialog->refreshShow();
    return true;
}

void BumperQiuGoldsLayer::load(float dt) {
    (void)dt;
    credited_ = creditRunningScreen();
    showPopup();
    scheduleOnce([this](float t) { playCoinaudio(t); }, "playCoinaudio", kSoundDelay);
}

void BumperQiuGoldsLayer::showPopup() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& window = director->getWinSize();
    const engine::Size visible = director->getVisibleSize();
    // The layer is centred on the screen: its own origin is the window's corner.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    engine::Sprite* panel = engine::Sprite::create(kPanel);
    if (panel) {
        panel->setPosition(window.width / 2, window.height / 2);
        addChild(panel);
        const engine::Size& size = panel->getContentSize();
        if (engine::Sprite* coins = engine::Sprite::create(kCoins)) {
            coins->setPosition(size.width / 2 - 80, size.height / 2);
            panel->addChild(coins);
        }
        // In ASCII ':' comes right after '9', so in an atlas that starts at '0' it picks the cell
        // at index 10, behind the ten digits.
        const std::string text = ":" + std::to_string(amount_);
        if (engine::LabelAtlas* label = engine::LabelAtlas::create(text, kDigits, 35, 45, '0')) {
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(size.width / 2 + 25, size.height / 2);
            panel->addChild(label);
        }
    }
    if (engine::Armature* shower = engine::Armature::create(kCoinShower)) {
        shower->setPosition(visible.width / 2, visible.height);
        addChild(shower, kCoinShowerZOrder);
        shower->getAnimation()->play(kCoinShower, -1, 1);
    }
    if (panel) {
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Grows from nothing and wobbles for 0.1 + 0.1 + 0.1 + 0.2 = 0.5 seconds, coming to rest
        // at 1.3. The coins and the amount are children of the panel and scale with it.
        panel->setScale(0);
        panel->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.1f, 1.3f), engine::ScaleTo::create(0.1f, 1.5f, 1.1f),
             engine::ScaleTo::create(0.1f, 1.1f, 1.5f), engine::ScaleTo::create(0.2f, 1.3f)}));
    }
}

void BumperQiuGoldsLayer::playCoinaudio(float dt) {
    (void)dt;
    BGMControl::sharedSoundControl()->playEffect("buy");
}

void BumperQiuGoldsLayer::removeLayer(float dt) {
    (void)dt;
    // Keeps the layer alive past its removal, so that this is still valid when the touch delegate
    // is taken out.
    engine::RefPtr<BumperQiuGoldsLayer> self(this);
    removeFromParentAndCleanup(true);
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}
