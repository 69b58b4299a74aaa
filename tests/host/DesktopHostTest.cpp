#include <functional>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "DesktopHostQuitNotice.h"
#include "DesktopHostVideoLayer.h"
#include "data/GlobalData.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/host/HostTestSupport.h"

namespace {

class DesktopHostTest : public hosttest::HostTest {
protected:
    // The tests below count on these values: 2 seconds of video is 120 frames of 1/60, and 25
    // coins and 2 seconds are also what must remain when a settings file is refused. The save
    // folder lies below the resource folder, so files written by a run stay apart from the test's
    // own input.
    DesktopHostOptions options() {
        DesktopHostOptions options;
        options.saveDir = folder_ + "fresh-save/";
        options.resourceDir = folder_;
        options.frames = 3;
        options.rewardCoins = 25;
        options.videoSeconds = 2;
        return options;
    }

    // Gives the host a running scene to put its layers on, without starting the application. The
    // frame of zero length makes the scene current while no timer moves on.
    engine::Scene* runEmptyScene() {
        engine::Director::getInstance()->setFrameSize(720, 1280);
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
        return scene;
    }
};

struct HostMethod {
    const char* className;
    const char* name;
    const char* signature;
};

// A host method is looked up by class, name and JNI signature together, so a wrong signature is as
// much a miss as a wrong name. For example "()Z" takes nothing and returns a boolean, and
// "(FFFF)V" takes four floats and returns nothing.
TEST_F(DesktopHostTest, AnswersEveryHostMethodUnderItsPhoneSignature) {
    DesktopHost::registerHostMethods(options());
    const char* op = OpJni::kHostClass;
    const HostMethod methods[] = {
        {op, "showLaunchAd", "()V"},
        {op, "callOnRewardAwaken", "()V"},
        {op, "callStartRewardAwaken", "()V"},
        {op, "callOnBackPressed", "()Z"},
        {op, "callViewInMarket", "()V"},
        {op, "callShare", "()V"},
        {op, "hideBanner", "()V"},
        {op, "showBanner", "()V"},
        {op, "setLevel", "(I)V"},
        {op, "callIsVideoReady", "()Z"},
        {op, "callVideoPlay", "()V"},
        {op, "callOferrwallPlay", "()V"},
        {op, "hasOffer", "()Z"},
        {op, "usableNativeAds", "()Z"},
        {op, "concealNativeAd", "()V"},
        {op, "InterstitialForNecessary", "()V"},
        {op, "hasIcon", "()Z"},
        {op, "showIcon", "(FFFF)V"},
        {op, "hiddenIcon", "()V"},
        {op, "clickIcon", "()V"},
        {op, "getGiftAd", "()V"},
        {OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I"},
    };
    for (const HostMethod& method : methods) {
        EXPECT_NE(engine::JniRegistry::getInstance()->find(method.className, method.name, method.signature),
                  nullptr)
            << method.name;
    }
    // These go through the game's own wrappers, so they check the answers the game gets and not
    // only that a method is registered: a video is ready, while offers, icon and native ads are
    // not.
    EXPECT_TRUE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::hasOffer());
    EXPECT_FALSE(OpJni::hasIcon());
    EXPECT_FALSE(OpJni::isNativeAdsAvailable());
    OpJni::callShare();
    OpJni::callToMarket();
    EXPECT_TRUE(logged("share"));
    EXPECT_TRUE(logged("store page"));
}

TEST_F(DesktopHostTest, HostEventsGoToTheAnalyticsLog) {
    DesktopHost::registerHostMethods(options());
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
    std::vector<std::string> lines = analyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    // The count has no quotes in the log line: it stays a number from the game to the JSON.
    EXPECT_NE(lines[0].find(R"("call":"onEvent","args":["prop_bomb","prop_bomb",1])"), std::string::npos);
}

TEST_F(DesktopHostTest, RewardedVideoCountsDownOverTheSceneThenPaysThroughTheRewardCallback) {
    DesktopHost::registerHostMethods(options());
    engine::Scene* scene = runEmptyScene();

    OpJni::callVideoPlay();
    OpJni::callVideoPlay();  // a second press while it plays starts nothing more

    auto* video = dynamic_cast<DesktopHostVideoLayer*>(scene->getChildByTag(DesktopHostVideoLayer::kTag));
    ASSERT_NE(video, nullptr);
    // One child after two presses: the second press added no other layer.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(video->secondsLeft(), 2);
    // It covers the game as a video does, and its texts are readable on it.
    int labels = 0;
    for (engine::Node* child : video->getChildren()) {
        if (dynamic_cast<engine::LayerColor*>(child)) {
            EXPECT_EQ(child->getDisplayedOpacity(), 255);
        }
        if (dynamic_cast<engine::LabelTTF*>(child)) {
            ++labels;
            EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::white());
            EXPECT_EQ(child->getDisplayedOpacity(), 255);
        }
    }
    // The title, the seconds left and the line that names the reward.
    EXPECT_EQ(labels, 3);
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop(0);
    EXPECT_TRUE(director->getTouchDispatcher()->hasDelegate(video));
    EXPECT_EQ(video->getTouchPriority(), DesktopHostVideoLayer::kTouchPriority);

    // 60 frames of 1/60 make the first second: the count goes from 2 to 1 and nothing is paid yet.
    for (int frame = 0; frame < 60; ++frame)
        director->mainLoop(1.0f / 60);
    EXPECT_EQ(video->secondsLeft(), 1);
    EXPECT_EQ(OpJni::_coinsReward, 0);

    // The next second ends the video: the layer leaves the scene and the 25 coins of the options
    // arrive. No game is running to collect them, so they can be read from _coinsReward.
    for (int frame = 0; frame < 60; ++frame)
        director->mainLoop(1.0f / 60);
    EXPECT_EQ(scene->getChildByTag(DesktopHostVideoLayer::kTag), nullptr);
    EXPECT_EQ(OpJni::_coinsReward, 25);
}

// The video tells what it pays: coins from the coin offers, the level going on from the revive
// offer (which pays no coins).
TEST_F(DesktopHostTest, RewardedVideoNamesTheRewardItWillPay) {
    struct Case {
        bool fromReviveOffer;
        const char* rewardLine;
    };
    for (const Case& c : {Case{false, "+25 coins"}, Case{true, "Then the level goes on"}}) {
        SCOPED_TRACE(c.rewardLine);
        DesktopHost::registerHostMethods(options());
        engine::Scene* scene = runEmptyScene();
        // Set before the video opens, because its texts are read straight after, with no frame in
        // between.
        GlobalData::sharedGlobalData()->setfreeFuhuo(c.fromReviveOffer);
        OpJni::callVideoPlay();
        auto* video = scene->getChildByTag(DesktopHostVideoLayer::kTag);
        ASSERT_NE(video, nullptr);
        std::vector<std::string> texts;
        for (engine::Node* child : video->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                texts.push_back(label->getString());
        // The comparison covers the order of the labels too. The "2" is videoSeconds before any
        // time has passed.
        EXPECT_EQ(texts, (std::vector<std::string>{"Rewarded video", "2", c.rewardLine}));
        // The video is taken away before a frame runs, so neither pass pays a reward, and the flag
        // does not outlive its pass.
        GlobalData::sharedGlobalData()->setfreeFuhuo(false);
        video->removeFromParent();
    }
}

// The back key on the main menu reaches the host's callOnBackPressed: the first press only says
// how to quit, a second one within two seconds quits, a later one says it again.
TEST_F(DesktopHostTest, BackOnTheMainMenuAsksBeforeQuitting) {
    DesktopHost::registerHostMethods(options());
    engine::Scene* scene = runEmptyScene();
    engine::Director* director = engine::Director::getInstance();
    // The cast drops any part of a frame. 1.5 seconds is exactly 90 frames; 2.1f * 60 falls just
    // short of 126 in single precision, which gives 125 frames or about 2.08 seconds, still past
    // the two-second limit. A value nearer to 2 could end up on the wrong side.
    auto secondsPass = [director](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame)
            director->mainLoop(1.0f / 60);
    };
    // Returns an empty string when there is no notice and "(no text)" when a notice has no label,
    // so a failure tells the two apart.
    auto noticeText = [scene]() -> std::string {
        engine::Node* notice = scene->getChildByTag(DesktopHostQuitNotice::kTag);
        if (!notice)
            return "";
        for (engine::Node* child : notice->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                return label->getString();
        return "(no text)";
    };

    EXPECT_TRUE(OpJni::callOnBackPressed());
    EXPECT_FALSE(director->isEndRequested());
    EXPECT_EQ(noticeText(), "Press back again to quit");

    secondsPass(2.1f);  // too late for the second press: the notice has gone
    EXPECT_EQ(noticeText(), "");
    // The earlier press has lapsed, so this one counts as a first press again.
    OpJni::callOnBackPressed();
    EXPECT_FALSE(director->isEndRequested());
    EXPECT_EQ(noticeText(), "Press back again to quit");

    // 90 frames keep the next press inside the two seconds that began with the press above.
    secondsPass(1.5f);
    OpJni::callOnBackPressed();
    EXPECT_TRUE(director->isEndRequested());
}

// Everything is read back from disk after the program has returned, so the test sees what a
// finished run leaves behind.
TEST_F(DesktopHostTest, HeadlessProgramWritesTheStartUpToAFreshSaveFolder) {
    DesktopHostOptions run = options();

    EXPECT_EQ(runDesktopApplication(run), 0);

    std::string text = testsupport::readFile(run.saveDir + "analytics.jsonl");
    size_t start = text.find(R"("call":"start")");
    size_t startLevel = text.find(R"("call":"startLevel","args":["01"])");
    size_t finishLevel = text.find(R"("call":"finishLevel","args":["01"])");
    // These must stop the test on a miss: npos is the largest size_t, so the order checks below
    // would compare a position that means "not found".
    ASSERT_NE(start, std::string::npos) << text;
    ASSERT_NE(startLevel, std::string::npos) << text;
    ASSERT_NE(finishLevel, std::string::npos) << text;
    // Positions in the text stand for time, since the log holds one call after another.
    EXPECT_LT(start, startLevel);
    EXPECT_LT(startLevel, finishLevel);
    // The program deletes its application before it returns, so another run in this process can
    // make a new one.
    EXPECT_EQ(engine::HostApplication::getInstance(), nullptr);
    // The save data went to the same fresh folder.
    engine::KeyValueStore saved(run.saveDir + "UserDefault.sqlite");
    EXPECT_TRUE(saved.getBoolForKey("FIRST_TIME_VALUE"));
}

// The game started on a 540 x 960 window (laid out for 720 x 1280, no side bars) keeps that area
// when the window is dragged wide; on SDL's dummy video driver, no display needed.
TEST_F(DesktopHostTest, AResizedWindowReachesTheGameWhichKeepsItsLayoutArea) {
    // SDL reads this variable when its video part starts, so it has to be set before the backend
    // opens.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    DesktopHostOptions run = options();
    run.width = 540;
    run.height = 960;
    engine::Size visible, frame;
    // Starts as true, so the false expected at the end also shows that the function below ran to
    // its last line.
    bool sideBar = true;

    // The function runs while the application is alive. What the checks need is copied out of it,
    // because the application is gone once the call returns.
    EXPECT_EQ(runDesktopApplication(run,
                                    [&] {
                                        engine::SdlBackend backend;
                                        engine::SdlBackend::Config config;
                                        config.width = run.width;
                                        config.height = run.height;
                                        config.hidden = true;
                                        config.vsync = false;
                                        // A failed ASSERT leaves only this function, not the test;
                                        // the sizes then keep their first values and the checks at
                                        // the end fail as well.
                                        ASSERT_TRUE(backend.open(config)) << SDL_GetError();
                                        // Connected before the first frame, so the resize between
                                        // the two runs reaches the director.
                                        DesktopHost::followWindow(backend);
                                        backend.run(1);
                                        SDL_SetWindowSize(backend.window(), 1000, 800);
                                        backend.run(1);
                                        engine::Director* director = engine::Director::getInstance();
                                        frame = director->getFrameSize();
                                        visible = director->getVisibleSize();
                                        sideBar = GlobalData::sharedGlobalData()->haveSideBar;
                                    }),
              0);
    EXPECT_EQ(frame, engine::Size(1000, 800));
    // 1000 / 720 is about 1.39 and 800 / 1280 is 0.625. The smaller scale shows the whole area, so
    // the visible size stays as laid out and the spare width becomes margin.
    EXPECT_EQ(visible, engine::Size(720, 1280));
    EXPECT_FALSE(sideBar);
}

// A window of the real game on SDL's dummy video driver (no display needed), fed events through
// SDL's own queue as the window system would send them.
class DesktopWindowTest : public DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the driver chosen in SetUp would
        // otherwise carry over to the tests that follow.
        SDL_setenv("SDL_VIDEODRIVER", "", 1);
        DesktopHostTest::TearDown();
    }

    // Runs the game in a shown window of width x height and calls `play` with its backend.
    void playInWindow(int width, int height, const std::function<void(engine::SdlBackend&)>& play) {
        // A copy of the options with this window's size: the program and the backend must be given
        // the same one, since the game lays itself out for the size it starts on.
        DesktopHostOptions run = options();
        run.width = width;
        run.height = height;
        EXPECT_EQ(runDesktopApplication(run,
                                        [&] {
                                            engine::SdlBackend backend;
                                            engine::SdlBackend::Config config;
                                            config.width = width;
                                            config.height = height;
                                            config.vsync = false;
                                            ASSERT_TRUE(backend.open(config)) << SDL_GetError();
                                            DesktopHost::followWindow(backend);
                                            // The game has already run frames in its window when
                                            // `play` gets it, so events sent from there meet a
                                            // running scene.
                                            backend.run(2);
                                            play(backend);
                                        }),
                  0);
    }

    // Queues a window event and runs the one frame that handles it. Only the event is made: the
    // window itself is not minimised and loses no focus, so the test sees purely how the game
    // answers. The event carries the window's ID, as a real one does.
    static void send(engine::SdlBackend& backend, Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(backend.window());
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
        backend.run(1);
    }

    // Sends the key press without a release; the toggle acts on the press alone.
    static void pressF11(engine::SdlBackend& backend) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(backend.window());
        event.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&event);
        backend.run(2);  // the window's size events come in the frame after the key
    }
};

// Leaving the window or minimising it is the phone's move to the background: the frame loop
// stops, the music pauses and analytics hears of it; coming back undoes each of them.
TEST_F(DesktopWindowTest, LosingTheFocusOrMinimisingPausesTheGameAsTheBackgroundDoes) {
    const struct {
        const char* name;
        Uint8 away, back;
    } cases[] = {
        {"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    playInWindow(540, 960, [&](engine::SdlBackend& backend) {
        engine::Director* director = engine::Director::getInstance();
        for (const auto& c : cases) {
            // Each case counts its own requests: without this the second case would find two
            // pauses. The analytics log is not cleared, which is why only its last call is
            // compared.
            audio_->clear();
            send(backend, c.away);
            EXPECT_FALSE(director->isAnimating()) << c.name;
            EXPECT_EQ(audio_->requestsOf("pauseBackgroundMusic").size(), 1u) << c.name;
            EXPECT_EQ(analyticsCalls().back(), "applicationDidEnterBackground") << c.name;

            send(backend, c.back);
            EXPECT_TRUE(director->isAnimating()) << c.name;
            EXPECT_EQ(audio_->requestsOf("resumeBackgroundMusic").size(), 1u) << c.name;
            EXPECT_EQ(analyticsCalls().back(), "applicationWillEnterForeground") << c.name;
        }
    });
}

// Full screen is one more resize: the game keeps the area it was laid out for at start-up, side
// bars and all, scaled whole into the display; F11 again brings back the window as it was.
TEST_F(DesktopWindowTest, FullScreenKeepsTheLaidOutAreaWithItsSideBars) {
    // The areas follow from the start sizes. 540 x 960 has the shape of 720 x 1280 and fits it
    // exactly; 768 x 1024 is wider, so the height stays 1280 and the width becomes 768 * 1280 /
    // 1024 = 960, leaving 120 for a bar on each side of the 720 playfield.
    const struct {
        int width, height;
        engine::Size area;
        bool sideBar;
    } cases[] = {
        {540, 960, engine::Size(720, 1280), false},
        {768, 1024, engine::Size(960, 1280), true},
    };
    for (const auto& c : cases) {
        playInWindow(c.width, c.height, [&](engine::SdlBackend& backend) {
            engine::Director* director = engine::Director::getInstance();
            SDL_Rect display{};
            // The display's size is asked of SDL, not written into the cases, because it depends
            // on the video driver. On failure the rectangle would stay empty and the comparison
            // below would mean nothing.
            ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(backend.window()), &display), 0);

            pressF11(backend);
            EXPECT_TRUE(backend.isFullScreen());
            EXPECT_EQ(director->getFrameSize(),
                      engine::Size(static_cast<float>(display.w), static_cast<float>(display.h)));
            EXPECT_EQ(director->getVisibleSize(), c.area);
            // At the start the policy depends on the screen's shape; once the window has changed,
            // ShowAll fits the area already laid out under one scale, so no part of it is cut off.
            EXPECT_EQ(director->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
            EXPECT_EQ(GlobalData::sharedGlobalData()->haveSideBar, c.sideBar);

            pressF11(backend);
            EXPECT_FALSE(backend.isFullScreen());
            EXPECT_EQ(director->getFrameSize(),
                      engine::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
            EXPECT_EQ(director->getVisibleSize(), c.area);
            EXPECT_EQ(GlobalData::sharedGlobalData()->haveSideBar, c.sideBar);
        });
    }
}

// Each setting is judged by itself: one that is missing keeps its old value silently, while zero,
// a negative number or a string keeps it and leaves a log line. Text that is not an object, or
// that breaks off, changes nothing and is logged too.
TEST_F(DesktopHostTest, RewardSettingsFileOverridesWhatItSaysWell) {
    struct Case {
        const char* json;
        int coins;
        int seconds;
        bool logs;
    };
    const Case cases[] = {
        {R"({"rewardCoins": 7, "videoSeconds": 1})", 7, 1, false},
        {R"({"rewardCoins": 7})", 7, 2, false},
        {R"({"rewardCoins": 0, "videoSeconds": "5"})", 25, 2, true},
        {R"({"rewardCoins": -3})", 25, 2, true},
        {R"([7, 1])", 25, 2, true},
        {R"({"rewardCoins": )", 25, 2, true},
    };
    for (const Case& c : cases) {
        // The log and the options start afresh for each case, so neither an earlier complaint nor
        // an earlier 7 can pass for this case's result.
        logLines_.clear();
        DesktopHostOptions settings = options();
        settings.applyRewardSettings(c.json);
        EXPECT_EQ(settings.rewardCoins, c.coins) << c.json;
        EXPECT_EQ(settings.videoSeconds, c.seconds) << c.json;
        EXPECT_EQ(!logLines_.empty(), c.logs) << c.json;
    }
}

TEST_F(DesktopHostTest, StartedProgramPaysTheRewardTheSettingsFileNames) {
    // Differs from options() in both values, 7 against 25 coins and 1 against 2 seconds, so the
    // result shows which source was used.
    write(DesktopHostOptions::kSettingsFile, R"({"rewardCoins": 7, "videoSeconds": 1})");
    DesktopHostOptions run = options();
    run.frames = 0;
    bool paid = false;

    EXPECT_EQ(runDesktopApplication(run,
                                    [&paid] {
                                        engine::Director* director = engine::Director::getInstance();
                                        // Makes the first scene the running one, so the video has
                                        // a scene to be shown on.
                                        director->mainLoop(0);
                                        OpJni::callVideoPlay();
                                        // One second is 60 frames; the extra one covers the
                                        // rounding of 1/60, whose sum may stay just below 1. With
                                        // the 2 seconds of options() the video would still be
                                        // playing here, so the payment proves the file's seconds
                                        // as well as its coins.
                                        for (int frame = 0; frame < 61; ++frame)
                                            director->mainLoop(1.0f / 60);
                                        paid = OpJni::_coinsReward == 7;
                                    }),
              0);
    EXPECT_TRUE(paid);
}

}  // namespace
