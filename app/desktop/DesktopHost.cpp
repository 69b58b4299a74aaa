/*
 * Answers the game's host calls on the desktop by putting C++ handlers into the engine's JNI
 * registry under the class names of OpJni. runDesktopApplication drives a whole run: folders,
 * startApplication, the frames, then stopApplication. startApplication registers the host methods
 * before it reports the surface, so a call made while the application starts up already finds its
 * handler. A rewarded video goes from its registered handler to playRewardedVideo, which hangs an
 * overlay on the current scene.
 */
#include "DesktopHost.h"

#include <string>

#include "DesktopHostQuitNotice.h"
#include "DesktopHostVideoLayer.h"
#include "core/AppDelegate.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/platform/HostRenderer.h"
#include "engine/platform/JniRegistry.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "host/AnalyticsLog.h"
#include "host/OpJni.h"
#include "screens/TechnologyScene.h"

namespace {

// JNI signatures: the argument types stand in the parentheses and the return type follows, V for
// void and Z for boolean. Methods with arguments spell theirs in place, such as (FFFF)V for four
// floats.
const char kVoid[] = "()V";
const char kBoolean[] = "()Z";

void registerMethod(const char* className, const char* name, const char* signature,
                    engine::JniRegistry::Method method) {
    engine::JniRegistry::getInstance()->registerStaticMethod(className, name, signature, std::move(method));
}

void registerHost(const char* name, const char* signature, engine::JniRegistry::Method method) {
    registerMethod(OpJni::kHostClass, name, signature, std::move(method));
}

// A host method that has nothing to show on the desktop and only says it was asked.
void registerLogged(const char* name, const char* what) {
    // The handler outlives this call, so it captures a finished string by value and no reference
    // into this frame.
    std::string line = std::string("desktop host: ") + what;
    registerHost(name, kVoid, [line](const engine::JniArgs&) {
        // The text goes through "%s", so a percent sign in it is not read as a format.
        engine::log("%s", line.c_str());
        return engine::JniValue();
    });
}

// The answer is fixed at registration: each call gives the same value.
void registerAnswer(const char* name, bool answer) {
    registerHost(name, kBoolean, [answer](const engine::JniArgs&) { return engine::JniValue(answer); });
}

// The two queries answer false, so the game is told there is no native advertisement and no icon.
// The show and hide calls are registered all the same, so that a call finds a handler under its
// name.
void registerAdvertising() {
    registerLogged("showLaunchAd", "launch advertisement (none on the desktop)");
    registerLogged("showBanner", "banner shown (none on the desktop)");
    registerLogged("hideBanner", "banner hidden");
    registerLogged("concealNativeAd", "native advertisement hidden");
    registerLogged("InterstitialForNecessary", "interstitial advertisement (none on the desktop)");
    registerLogged("getGiftAd", "gift advertisement (none on the desktop)");
    registerAnswer("usableNativeAds", false);
    registerAnswer("hasIcon", false);
    registerHost("showIcon", "(FFFF)V", [](const engine::JniArgs&) {
        engine::log("desktop host: promotion icon (none on the desktop)");
        return engine::JniValue();
    });
    registerLogged("hiddenIcon", "promotion icon hidden");
    registerLogged("clickIcon", "promotion icon clicked");
}

// Both numbers are bound into the callVideoPlay handler here. A later change of the options
// reaches the video only when the methods are registered again.
void registerRewards(int coins, int seconds) {
    registerLogged("callOnRewardAwaken", "rewarded videos prepared");
    registerLogged("callStartRewardAwaken", "rewarded videos refreshed");
    // The video is drawn by the program itself and has nothing to load first.
    registerAnswer("callIsVideoReady", true);
    registerHost("callVideoPlay", kVoid, [coins, seconds](const engine::JniArgs&) {
        DesktopHost::playRewardedVideo(coins, seconds);
        return engine::JniValue();
    });
    registerAnswer("hasOffer", false);
    registerLogged("callOferrwallPlay", "offer wall (none on the desktop)");
}

void registerStoreAndShare() {
    registerLogged("callViewInMarket", "store page: the game's page would open here");
    registerLogged("callShare", "share: the share sheet would open here");
    registerHost("setLevel", "(I)V", [](const engine::JniArgs& args) {
        engine::log("desktop host: level %d", std::get<int>(args[0]));
        return engine::JniValue();
    });
    // Back on the main menu leaves the game once a second press confirms it.
    registerHost("callOnBackPressed", kBoolean, [](const engine::JniArgs&) {
        DesktopHostQuitNotice::backPressed();
        // True for the first press, which only shows the notice, as well as for the one that ends
        // the game.
        return engine::JniValue(true);
    });
}

// This method sits on the event class, so it cannot go through registerHost, which fills in the
// host class. Its two strings and its number are logged in the order they arrive, and the caller
// gets 0.
void registerEvents() {
    registerMethod(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I",
                   [](const engine::JniArgs& args) {
                       AnalyticsLog::getInstance()->append(
                           "onEvent", {std::get<std::string>(args[0]), std::get<std::string>(args[1]),
                                       std::get<int>(args[2])});
                       return engine::JniValue(0);
                   });
}

void useFolders(const DesktopHostOptions& options) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths(
        {options.resourceDir.empty() ? BUBBLE_SOURCE_DIR "/Resources/" : options.resourceDir});
    // With an empty saveDir the writable path stays as FileUtils has it.
    if (!options.saveDir.empty())
        files->setWritablePath(options.saveDir);
    // The store opens in the save folder chosen above.
    engine::KeyValueStore::destroyInstance();
    // The folder is read back from FileUtils and not from the options, which covers the default
    // folder too. The file name is joined straight on, so the path must end in a separator.
    engine::KeyValueStore::setDefaultPath(files->getWritablePath() + "UserDefault.sqlite");
}

// Each frame gets the same step whatever time really passes: 120 frames stand for 2 seconds of
// play. The end request is tested before each frame, so the run can stop short of its count, and a
// count of 0 runs none.
void runHeadless(int frames) {
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < frames && !director->isEndRequested(); ++frame)
        director->mainLoop(1.0f / 60);
}

}  // namespace

// Only the reward numbers are read from the options, and they must be final by now;
// startApplication applies the settings file first.
void DesktopHost::registerHostMethods(const DesktopHostOptions& options) {
    registerAdvertising();
    registerRewards(options.rewardCoins, options.videoSeconds);
    registerStoreAndShare();
    registerEvents();
}

// Both classes go as a whole, so a method added to either above needs no line of its own here.
void DesktopHost::unregisterHostMethods() {
    engine::JniRegistry::getInstance()->unregisterClass(OpJni::kHostClass);
    engine::JniRegistry::getInstance()->unregisterClass(OpJni::kEventClass);
}

void DesktopHost::playRewardedVideo(int coins, int seconds) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    // While scenes change or the game starts there may be no running scene yet; the one waiting in
    // the director carries the video then.
    if (!running)
        running = director->getNextScene();
    if (!running) {
        // Without a scene there is no countdown and so no reward.
        engine::log("desktop host: no scene to play the video over");
        return;
    }
    if (running->getChildByTag(DesktopHostVideoLayer::kTag))
        return;  // one video at a time
    // No tag is passed because the layer sets kTag on itself in initWithReward; the test above
    // finds it by that tag.
    if (DesktopHostVideoLayer* video = DesktopHostVideoLayer::create(coins, seconds))
        running->addChild(video, DesktopHostVideoLayer::kZOrder);
}

bool DesktopHost::startApplication(const DesktopHostOptions& options) {
    // A copy, since loadRewardSettings writes over the reward numbers and the caller's options are
    // const.
    DesktopHostOptions effective = options;
    effective.loadRewardSettings();
    registerHostMethods(effective);
    engine::HostApplication* application = engine::HostRenderer::surfaceCreated(
        options.width, options.height, [] { return new AppDelegate(&TechnologyScene::startScene); });
    if (!application) {
        engine::log("desktop: the application did not start");
        // Nothing else undoes the registration after a failed start: runDesktopApplication returns
        // 1 without calling stopApplication.
        unregisterHostMethods();
        return false;
    }
    return true;
}

void DesktopHost::stopApplication() {
    // The engine's services in their fixed order (the scenes first, then the application with the
    // game's singletons, the host methods with the registry); the analytics log last.
    engine::EngineLifetimes::destroyAll();
    // The onEvent handler reaches the log through getInstance, so the log has to outlast the
    // services that might still report an event.
    AnalyticsLog::destroyInstance();
}

void DesktopHost::followWindow(engine::SdlBackend& backend) {
    // The handlers capture nothing and call static functions, so they depend on no object's
    // lifetime.
    backend.onEnteredBackground = [] { engine::HostRenderer::paused(); };
    backend.onWillEnterForeground = [] { engine::HostRenderer::resumed(); };
    backend.onFrameResized = [](int width, int height) {
        engine::HostRenderer::surfaceChanged(width, height);
    };
}

int runDesktopApplication(const DesktopHostOptions& options, const std::function<void()>& frameLoop) {
    // Comes before the start so that the settings file and the save data are looked up in the
    // chosen folders.
    useFolders(options);
    if (!DesktopHost::startApplication(options))
        return 1;
    if (frameLoop) {
        frameLoop();
    } else {
        runHeadless(options.frames);
    }
    DesktopHost::stopApplication();
    return 0;
}
