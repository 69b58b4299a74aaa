/*
 * Hosts the main menu and the level map as child layers of one scene, behind a loading picture at
 * first. Init schedules a one-off load of animation files and a repeated check; once the load sets
 * loaded_, the check clears the picture and shows the requested screen. From then on the children
 * report codes to removeThisNode, which swaps them. mainMenu_, levelMap_ and freeCoins_ record
 * what is showing, and the back key decides by them, so they must be cleared whenever their node
 * goes.
 */
#include "screens/TechnologyScene.h"

#include "bottom/DownBumperQiuCSV.h"
#include "bottom/UpBumperQiuCSV.h"
#include "data/BGMControl.h"
#include "data/BumperQiuCSVData.h"
#include "data/GameTags.h"
#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "host/OpJni.h"
#include "hud/LevelDialogs.h"
#include "screens/BumperQiuGiftAward.h"
#include "screens/BumperQiuStart.h"
#include "screens/InLevelDialogs.h"
#include "screens/OperationLayer.h"
#include "screens/WatchAndDownloadReward.h"

namespace {

// Longest animation file name a numbered pattern may produce.
const size_t kMaxArmatureFileName = 63;

// These names are used as they stand and are registered after those from the tables. The vfx_coin
// entry is the one OperationLayer plays for its coin shower.
const char* const kFixedArmatureFiles[] = {
    "vfx_effect/vfx_maoqiu_hong/vfx_maoqiu_hong.ExportJson",
    "vfx_effect/vfx_maoqiu_huang/vfx_maoqiu_huang.ExportJson",
    "vfx_effect/vfx_maoqiu_lan/vfx_maoqiu_lan.ExportJson",
    "vfx_effect/vfx_fireball/vfx_fireball.ExportJson",
    "vfx_effect/vfx_zhadan/vfx_zhadan.ExportJson",
    "vfx_effect/vfx_caiqiu/vfx_caiqiu.ExportJson",
    "vfx_effect/vfx_tube/vfx_tube.ExportJson",
    "vfx_effect/vfx_shandianEnd/vfx_shandianEnd.ExportJson",
    "vfx_effect/vfx_glowEnd/vfx_glowEnd.ExportJson",
    "vfx_effect/vfx_lightball/vfx_lightball.ExportJson",
    "vfx_effect/vfx_coin/vfx_coin.ExportJson",
};

// The table patterns come from data files: only "%d" is substituted (and "%%" kept as "%"), so
// a stray conversion in a table cannot read arguments that were never passed.
std::string formatNumbered(const std::string& pattern, int n) {
    // With n = 3, "ball%d" becomes "ball3", "%%d" becomes "%d" and "%02d" is copied unchanged.
    // Skipping the second character of a pair is what keeps the d of "%%d" from being taken for a
    // conversion.
    std::string out;
    const std::string number = std::to_string(n);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            out += number;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += pattern[i];
        }
    }
    // A longer result loses its end, file extension included.
    if (out.size() > kMaxArmatureFileName)
        out.resize(kMaxArmatureFileName);
    return out;
}

// The four quarter turns of the loading wheel, forever.
engine::Action* spinForever() {
    // RotateTo names an end angle, not an amount, so each half-second step adds a quarter turn and
    // a full turn takes two seconds.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(0.5f, 90), engine::RotateTo::create(0.5f, 180),
                                  engine::RotateTo::create(0.5f, 270), engine::RotateTo::create(0.5f, 360)}));
}

}  // namespace

engine::Scene* TechnologyScene::startScene() {
    // From now on the HUD of a level opens its dialogs through this.
    LevelDialogs::install(InLevelDialogs::shared());
    return scene(kMainMenu);
}

// The scene is returned even if the layer fails, and is then empty. A level's way back,
// InLevelExits::createMainScene, also comes through here.
engine::Scene* TechnologyScene::scene(int type) {
    engine::Scene* scene = engine::Scene::create();
    if (TechnologyScene* layer = create(type))
        scene->addChild(layer, 0);
    return scene;
}

TechnologyScene* TechnologyScene::create(int type) {
    auto* layer = new TechnologyScene();
    return engine::autoreleased(layer, layer->initWithType(type));
}

void TechnologyScene::fitToWindow(engine::Node* picture) {
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    picture->setPosition(window.width / 2, window.height / 2);
    const engine::Size& size = picture->getContentSize();
    // Guards the divisions below. A 720 x 1280 picture in a 1080 x 2160 window is scaled by 1.5
    // across and 1.6875 up, so its proportions can change.
    if (size.width > 0 && size.height > 0) {
        picture->setScaleX(window.width / size.width);
        picture->setScaleY(window.height / size.height);
    }
}

void TechnologyScene::addLoadingCaption(engine::Node* picture) {
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    // Caption and wheel become children of the picture, so x is measured in its own coordinates,
    // and removing the picture later takes both away.
    const float centreX = picture->getContentSize().width / 2;
    if (engine::Sprite* caption = engine::Sprite::create(kLoadingCaption)) {
        caption->setPosition(centreX, window.height / 4);
        picture->addChild(caption, 0);
    }
    if (engine::Sprite* spinner = engine::Sprite::create(kSpinner)) {
        spinner->setPosition(centreX, window.height / 4 + 70);
        picture->addChild(spinner);
        spinner->runAction(spinForever());
    }
}

bool TechnologyScene::initWithType(int type) {
    if (!Layer::init())
        return false;
    // Just remembered here; the screen is built in loadFinishedCall, after the animations are
    // registered.
    uiType_ = type;
    loaded_ = false;
    mainMenu_ = nullptr;
    levelMap_ = nullptr;
    freeCoins_ = nullptr;
    if (engine::Sprite* background = engine::Sprite::create(kBackground)) {
        fitToWindow(background);
        addChild(background, 0, kLoadingBackgroundTag);
        addLoadingCaption(background);
    }
    schedule([this](float dt) { loadFinishedCall(dt); }, "loadFinishedCall", kLoadCheckInterval);
    setKeypadEnabled(true);
    setTag(GameTags::kMainScene);
    // Loading blocks until it is finished. Putting it off lets init return, so the scene with its
    // loading picture can come up first.
    scheduleOnce([this](float dt) { loadJson(dt); }, "loadJson", kLoadDelay);
    return true;
}

std::vector<std::string> TechnologyScene::armatureFilesOf(const std::string& pattern, int count) {
    // Without a count the entry is a plain file name and is not formatted at all. With a count of
    // 3, "a%d" gives a1, a2 and a3.
    if (count < 1)
        return {pattern};
    std::vector<std::string> files;
    for (int n = 1; n <= count; ++n)
        files.push_back(formatNumbered(pattern, n));
    return files;
}

std::vector<std::string> TechnologyScene::armatureFilesToLoad() {
    BumperQiuCSVData* bubbles = BumperQiuCSVData::SharedBubbleDate();
    DownBumperQiuCSV* lower = DownBumperQiuCSV::SharedDownDate();
    UpBumperQiuCSV* upper = UpBumperQiuCSV::SharedUpDate();
    // All three tables must be filled before their rows are read below. The resulting list keeps
    // table order and does not drop duplicates.
    bubbles->initData();
    lower->initData();
    upper->initData();
    std::vector<std::string> files;
    auto append = [&files](const std::string& pattern, int count) {
        for (std::string& file : armatureFilesOf(pattern, count))
            files.push_back(std::move(file));
    };
    for (const BUBBLE_DATA& row : bubbles->GetBubbleDate())
        append(row.armFile, row.armFileNum);
    for (const auto& row : lower->GetDownDate())
        append(row.armFile, row.armFileNum);
    for (const auto& row : upper->GetUpDate())
        append(row.armFile, row.armFileNum);
    for (const char* file : kFixedArmatureFiles)
        files.push_back(file);
    return files;
}

void TechnologyScene::loadJson(float dt) {
    (void)dt;
    doLoadJson();
}

void TechnologyScene::doLoadJson() {
    // A missing file logs one line and registers nothing; the game goes on without it.
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const std::string& file : armatureFilesToLoad())
        armatures->addArmatureFileInfo(file);
    BGMControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    // Set last, since loadFinishedCall takes it as the sign that every file has been handled.
    loaded_ = true;
}

void TechnologyScene::loadFinishedCall(float dt) {
    (void)dt;
    if (!loaded_)
        return;
    // Stops the repeated check; otherwise it would run again and add another menu or map at each
    // interval.
    unscheduleAllCallbacks();
    removeChildByTag(kLoadingBackgroundTag, true);
    initCurrentUi(uiType_);
}

// A type other than these two leaves the scene without a screen.
void TechnologyScene::initCurrentUi(int type) {
    if (type == kMainMenu)
        showMainMenu();
    else if (type == kLevelMap)
        showLevelMap();
}

void TechnologyScene::showMainMenu() {
    BumperQiuStart* menu = BumperQiuStart::create();
    if (!menu)
        return;
    menu->setDelegate(this);
    // A non-null value here makes the back key act for the menu rather than the map.
    mainMenu_ = menu;
    addChild(menu);
}

void TechnologyScene::showLevelMap() {
    OperationLayer* map = OperationLayer::create();
    if (!map)
        return;
    // The map gets this layer twice: as a plain node, and as the delegate that receives its button
    // codes.
    map->setMainScene(this);
    map->setDelegate(this);
    levelMap_ = map;
    addChild(map);
}

void TechnologyScene::showFreeCoins() {
    WatchAndDownloadReward* dialog = WatchAndDownloadReward::create();
    if (!dialog)
        return;
    // The dialog lies over whatever screen is up. While freeCoins_ is set, the back key neither
    // leaves that screen nor reaches the host.
    dialog->setDelegate(this);
    freeCoins_ = dialog;
    addChild(dialog, kFreeCoinsZOrder);
}

void TechnologyScene::removeThisNode(int code, engine::Node* node) {
    // The sender may be inside its own handler: it stays alive until this call is done.
    engine::RefPtr<engine::Node> sender(node);
    switch (code) {
        case DelegateCodes::kPlay:
            OpJni::hiddenIcon();
            // Cleared before the map is shown, because keyBackClicked tests the menu first and
            // would otherwise never get to the map.
            mainMenu_ = nullptr;
            if (node)
                node->removeFromParentAndCleanup(true);
            showLevelMap();
            break;
        case DelegateCodes::kBackToMenu:
            if (node)
                node->removeFromParentAndCleanup(true);
            levelMap_ = nullptr;
            showMainMenu();
            break;
        case DelegateCodes::kOpenFreeCoins:
            // The sender stays in place, unlike with the codes that swap screens.
            showFreeCoins();
            break;
        case DelegateCodes::kFreeCoinsClosed:
            freeCoins_ = nullptr;
            if (node)
                node->removeFromParentAndCleanup(true);
            break;
        case DelegateCodes::kPlayVideo:
            OpJni::callVideoPlay();
            break;
        case DelegateCodes::kIconClick:
            OpJni::iconClick();
            break;
        case DelegateCodes::kRemoveSender:
            // No record is cleared here, so this code suits senders that the three screen pointers
            // do not track.
            if (node)
                node->removeFromParentAndCleanup(true);
            break;
        default:
            break;
    }
}

// The gift dialog is closed through its own closeBox; another node found under that tag is simply
// removed. The argument must not be null, which the caller has checked.
void TechnologyScene::closeGiftDialog(engine::Node* gift) {
    if (auto* dialog = dynamic_cast<BumperQiuGiftAward*>(gift))
        dialog->closeBox();
    else
        gift->removeFromParentAndCleanup(true);
}

void TechnologyScene::keyBackClicked() {
    BGMControl::sharedSoundControl()->playEffect("btn");
    // At the menu the key goes to the host. During loading neither screen pointer is set, so
    // nothing happens beyond the click sound.
    if (mainMenu_) {
        if (!freeCoins_)
            OpJni::callOnBackPressed();
        return;
    }
    if (!levelMap_ || freeCoins_)
        return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The gift dialog is looked up in the running scene because OperationLayer attaches it there,
    // not to this layer. The first press closes it and a further one leaves the map.
    if (engine::Node* gift = running ? running->getChildByTag(GameTags::kGiftDialog) : nullptr) {
        closeGiftDialog(gift);
        return;
    }
    levelMap_->removeFromParentAndCleanup(true);
    levelMap_ = nullptr;
    // Clears whatever else is attached before the menu is added. freeCoins_ is null at this point,
    // so no pointer to a removed dialog is left behind.
    removeAllChildrenWithCleanup(true);
    showMainMenu();
}

void TechnologyScene::onExit() {
    // Pictures and layout data leave the caches after the base class has finished; the registered
    // animation files are not touched here.
    Layer::onExit();
    engine::GUIReader::getInstance()->purge();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
