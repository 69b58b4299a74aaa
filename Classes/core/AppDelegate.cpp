/*
 * Runs the game's start-up as a fixed sequence and passes later platform events on to the
 * director, the music, the analytics and the screen policy. The launch goes from analytics and
 * director through the save data and default volumes to the first scene, which comes last so that
 * it finds all of these ready. The destructor ends the singletons through GameLifetimes.
 */
#include "core/AppDelegate.h"

#include <string>

#include "data/GlobalData.h"
#include "core/ScreenPolicy.h"
#include "data/BGMControl.h"
#include "data/GameLifetimes.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/platform/HostView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "host/AnalyticsSettings.h"
#include "host/MobClickCpp.h"
#include "host/MobClickCppDelegate.h"
#include "host/OpJni.h"

namespace {

const char kFirstTimeKey[] = "FIRST_TIME_VALUE";
const char kSoundVolumeKey[] = "SOUND_VOLUME_PERCENT";
const char kMusicVolumeKey[] = "MUSIC_VOLUME_PERCENT";
const float kFirstStartVolumePercent = 50.0f;

}  // namespace

AppDelegate::AppDelegate(FirstScene firstScene) : firstScene_(firstScene) {}

AppDelegate::~AppDelegate() {
    GameLifetimes::destroyAll();
}

bool AppDelegate::applicationDidFinishLaunching() {
    startAnalytics();
    OpJni::callBegin();
    startDirector();
    // Installed before the save data is set up below, so that an unlock has a reporter from then
    // on.
    reportUnlocksToHost();
    // Its first access runs the first-run initialisation of the save data.
    GlobalData::sharedGlobalData();
    ScreenPolicy::applyAtStartUp();
    writeFirstStartVolumes();
    OpJni::toaWakenCoin();
    umeng::MobClickCpp::startLevel("01");
    umeng::MobClickCpp::finishLevel("01");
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

void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    (void)width;
    (void)height;
    ScreenPolicy::keepAfterResize();
}

// The main loop hook is in place before the analytics start with the loaded key and channel.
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
    // Without a host view the director is still configured, only with nothing attached.
    if (engine::HostView* view = engine::HostView::getInstance())
        view->attachToDirector();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
}

// Runs its writes on the first start only. Both volumes become 50; if the player later chooses 80,
// the next start finds the flag set and leaves the 80 alone. The flag is written after the
// volumes, so it stands for values already stored.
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

// A null function and a function that returns null end the same way: a log line and no scene,
// while the launch still reports success.
void AppDelegate::runFirstScene() const {
    engine::Scene* scene = firstScene_ ? firstScene_() : nullptr;
    if (!scene) {
        engine::log("AppDelegate: there is no first scene to run");
        return;
    }
    engine::Director::getInstance()->runWithScene(scene);
}
