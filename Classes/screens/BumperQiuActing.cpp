/*
 * Fills the screen with a picture for a fixed number of timer ticks, then replaces the running
 * scene. The work follows the layer's life: init builds and places it, onEnter adds the picture
 * and starts the timer, callVideo counts, and leave takes the layer down and picks the next scene.
 * The count is plain elapsed time and follows no loading progress.
 */
#include "screens/BumperQiuActing.h"

#include "core/PlayerAbilityScene.h"
#include "data/CustomsJsonData.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "host/OpJni.h"
#include "hud/LevelExits.h"
#include "screens/InLevelExits.h"
#include "screens/TechnologyScene.h"

bool BumperQiuActing::init() {
    if (!Layer::init())
        return false;
    engine::Menu* menu = engine::Menu::create();
    if (menu)
        menu->setPosition(0, 0);
    setMenuButton(menu);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    // With the anchor point honoured and set to the middle, the position names the layer's centre,
    // hence the origin plus half the visible size.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    return true;
}

void BumperQiuActing::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool BumperQiuActing::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    return true;  // nothing under the loading screen may be touched
}

void BumperQiuActing::onEnter() {
    Layer::onEnter();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    if (engine::Sprite* background = engine::Sprite::create(TechnologyScene::kBackground)) {
        background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        const engine::Size& size = background->getContentSize();
        // Width and height are scaled separately, so the picture covers the visible area whatever
        // its proportions, at the price of some stretching.
        background->setScaleX(visible.width / size.width);
        background->setScaleY(visible.height / size.height);
        addChild(background);
        if (menuButton_ && !menuButton_->getParent())
            background->addChild(menuButton_.get());
        TechnologyScene::addLoadingCaption(background);
    }
    setLoadNum(0);
    schedule([this](float dt) { callVideo(dt); }, "callVideo", kTickInterval);
}

void BumperQiuActing::callVideo(float dt) {
    (void)dt;
    // The count rises before the test, so the 20th call sees 20 > 19 and leaves, about 2 s after
    // onEnter.
    setLoadNum(getLoadNum() + 1);
    if (getLoadNum() > kTicks - 1)
        leave();
}

// A level whose file cannot give a game that ends is not started: the player stays on the map.
bool BumperQiuActing::canStartLevel() {
    const int level = UserData::sharedUserData()->currentLevel;
    const std::string why = CustomsJsonData::whyUnplayable(level);
    if (why.empty())
        return true;
    engine::log("BumperQiuActing: level %d cannot be played (%s); back to the level map", level, why.c_str());
    return false;
}

void BumperQiuActing::leave() {
    // Removal from the parent drops the scene's reference; this one keeps the object alive until
    // the method ends.
    engine::RefPtr<BumperQiuActing> self(this);
    unscheduleAllCallbacks();
    removeFromParentAndCleanup(true);
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    GlobalData* global = GlobalData::sharedGlobalData();
    // Where the level leads when it is left are the screens.
    LevelExits::install(InLevelExits::shared());
    // The flag is tested first, so the level's data is checked only when a game is wanted. The
    // flag is lowered after this choice has read it.
    engine::Scene* next = global->getGiftOrGame() || !canStartLevel()
                              ? TechnologyScene::scene(TechnologyScene::kLevelMap)
                              : PlayerAbilityScene::scene();
    engine::Director::getInstance()->replaceScene(next);
    global->setGiftOrGame(false);
    OpJni::hiddenNativeAd();
}
