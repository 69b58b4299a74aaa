#include "core/AppDelegate.h"

#include <string>

#include "board/BumperQiuCSVData.h"
#include "board/CustomsJsonData.h"
#include "board/HCSVFile.h"
#include "bottom/DownBumperQiuCSV.h"
#include "bottom/GB2ShapeCache.h"
#include "bottom/UpBumperQiuCSV.h"
#include "core/GlobalData.h"
#include "core/LevelDialogs.h"
#include "data/BGMControl.h"
#include "data/CustomsCSVData.h"
#include "data/UiConfigRead.h"
#include "data/UserData.h"
#include "engine/platform/HostView.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "host/AnalyticsSettings.h"
#include "host/MobClickCpp.h"
#include "host/MobClickCppDelegate.h"
#include "host/OpJni.h"
#include "screens/InLevelDialogs.h"
#include "screens/TechnologyScene.h"

namespace {

const char kFirstTimeKey[] = "FIRST_TIME_VALUE";
const char kSoundVolumeKey[] = "SOUND_VOLUME_PERCENT";
const char kMusicVolumeKey[] = "MUSIC_VOLUME_PERCENT";
const float kFirstStartVolumePercent = 50.0f;
// Screens taller than this (height / width) keep the design width.
const double kTallScreenRatio = 1.6;

AppDelegate::TeardownObserver& teardownObserver() {
    static AppDelegate::TeardownObserver observer;
    return observer;
}

struct TeardownStep {
    const char* singleton;
    void (*destroy)();
};

// Later singletons may still be used while earlier ones go (the sound controller saves its
// switches through the player data, the global state reads the tables), hence this order.
const TeardownStep kTeardownOrder[] = {
    {"CustomsJsonData", [] { CustomsJsonData::destroyInstance(); }},
    {"GB2ShapeCache",
     [] {
         GB2ShapeCache::sharedGB2ShapeCache()->reset();
         GB2ShapeCache::destroyInstance();
     }},
    {"UpBumperQiuCSV", [] { UpBumperQiuCSV::destroyInstance(); }},
    {"BGMControl", [] { BGMControl::destroyInstance(); }},
    {"UserData", [] { UserData::destroyInstance(); }},
    {"GlobalData", [] { GlobalData::destroyInstance(); }},
    {"DownBumperQiuCSV", [] { DownBumperQiuCSV::destroyInstance(); }},
    {"BumperQiuCSVData", [] { BumperQiuCSVData::destroyInstance(); }},
    {"HCSVFile", [] { HCSVFile::destroyInstance(); }},
    {"CustomsCSVData", [] { CustomsCSVData::destroyInstance(); }},
    {"UiConfigRead", [] { UiConfigRead::destroyInstance(); }},
};

}  // namespace

AppDelegate::~AppDelegate() {
    destroySingletons();
}

void AppDelegate::setTeardownObserver(TeardownObserver observer) {
    teardownObserver() = std::move(observer);
}

void AppDelegate::destroySingletons() {
    for (const TeardownStep& step : kTeardownOrder) {
        step.destroy();
        if (teardownObserver())
            teardownObserver()(step.singleton);
    }
}

ScreenPolicy AppDelegate::screenPolicyFor(float frameWidth, float frameHeight) {
    // Single precision on purpose: a 16:10 screen gives 1.600000023841858, which counts as tall.
    float ratio = frameHeight / frameWidth;
    if (static_cast<double>(ratio) > kTallScreenRatio)
        return ScreenPolicy{engine::ResolutionPolicy::FixedWidth, false};
    return ScreenPolicy{engine::ResolutionPolicy::FixedHeight, true};
}

bool AppDelegate::applicationDidFinishLaunching() {
    startAnalytics();
    OpJni::callBegin();
    startDirector();
    reportUnlocksToHost();
    // Its first access runs the first-run initialisation of the save data.
    GlobalData::sharedGlobalData();
    applyScreenPolicy();
    writeFirstStartVolumes();
    OpJni::toaWakenCoin();
    umeng::MobClickCpp::startLevel("01");
    umeng::MobClickCpp::finishLevel("01");
    // The HUD opens its dialogs through this.
    LevelDialogs::install(InLevelDialogs::shared());
    runFirstScene();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    BGMControl::sharedSoundControl()->pullBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
    BGMControl::sharedSoundControl()->resumeBackgroundMusic();
}

void AppDelegate::startAnalytics() {
    umeng::MobClickCppDelegate::installMainLoop();
    AnalyticsSettings settings = AnalyticsSettings::load();
    umeng::MobClickCpp::doNotCallItFromYourCode(settings.appKey, settings.channel);
}

void AppDelegate::reportUnlocksToHost() {
    // The analytics user level is the level being played, not the one just unlocked.
    UserData::setUnlockReporter([](int unlockedLevel, int currentLevel) {
        OpJni::onEvent("max_unlock_level", "max_unlock_level", unlockedLevel);
        umeng::MobClickCpp::setUserLevel(std::to_string(currentLevel));
    });
}

void AppDelegate::startDirector() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::HostView* view = engine::HostView::getInstance())
        view->attachToDirector();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
}

void AppDelegate::applyScreenPolicy() {
    engine::Director* director = engine::Director::getInstance();
    // Before the design resolution is set, the visible size is the screen in pixels.
    const engine::Size& frame = director->getFrameSize();
    ScreenPolicy screen = screenPolicyFor(frame.width, frame.height);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, screen.policy);
    GlobalData* global = GlobalData::sharedGlobalData();
    global->playfieldWidth = kPlayfieldWidth;
    if (screen.sideBar)
        global->haveSideBar = true;
}

void AppDelegate::writeFirstStartVolumes() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (store->getBoolForKey(kFirstTimeKey, false))
        return;
    store->setFloatForKey(kSoundVolumeKey, kFirstStartVolumePercent);
    store->setFloatForKey(kMusicVolumeKey, kFirstStartVolumePercent);
    store->setBoolForKey(kFirstTimeKey, true);
    // Durable at once: a start that dies later must not write the defaults over a changed volume.
    store->flush();
}

void AppDelegate::runFirstScene() {
    engine::Director::getInstance()->runWithScene(TechnologyScene::scene(TechnologyScene::kMainMenu));
}
