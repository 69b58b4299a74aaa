#include <box2d/box2d.h>

#include <ostream>

#include "core/PlayerAbilityScene.h"
#include "core/ScreenPolicy.h"
#include "data/GameLifetimes.h"
#include "engine/platform/HostRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "host/MobClickCppDelegate.h"
#include "screens/TechnologyScene.h"
#include "tests/host/HostTestSupport.h"

namespace {

using engine::ResolutionPolicy;

class AppDelegateTest : public hosttest::HostTest {
protected:
    // Reports a drawing surface the way the host's renderer does; returns the application made.
    engine::HostApplication* startOn(int width, int height) {
        // The factory runs only when there is no application yet. A second call while one exists
        // returns null and leaves applicationsMade_ alone, so the counter shows how many
        // applications were really made.
        return engine::HostRenderer::surfaceCreated(width, height, [this] {
            ++applicationsMade_;
            return new AppDelegate(&TechnologyScene::startScene);
        });
    }

    // Exit and a new process start on the same save folder.
    void restart(int width = 720, int height = 1280) {
        // The old singletons must be gone before startOn(), or the surface would count as a
        // recreated context of the living application and no start-up would run. Dropping the
        // store as well makes the next start read the saved file instead of values left in memory.
        engine::Director::destroyInstance();
        delete engine::HostApplication::getInstance();
        engine::HostView::destroyInstance();
        engine::KeyValueStore::destroyInstance();
        startOn(width, height);
    }

    // Picks the bars by type among the direct children and keeps the child order, which callers
    // rely on: the left bar comes first, the right one second.
    std::vector<engine::LayerColor*> sideBarsOf(PlayerAbilityScene* layer) {
        std::vector<engine::LayerColor*> bars;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* bar = dynamic_cast<engine::LayerColor*>(child))
                bars.push_back(bar);
        }
        return bars;
    }

    int applicationsMade_ = 0;
};

// One start-up screen in pixels with the fit expected for it. The visible size is in design units,
// not pixels.
struct ScreenCase {
    int width;
    int height;
    ResolutionPolicy policy;
    bool sideBar;
    float visibleWidth;
    float visibleHeight;
};

// The screen's size names the case (in the test's name too).
void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height;
}

class ScreenPolicyTest : public AppDelegateTest, public ::testing::WithParamInterface<ScreenCase> {};

// 16:10 screens: 1280 / 800 in single precision is 1.600000023841858, which is above 1.6.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPolicyTest,
    ::testing::Values(ScreenCase{720, 1280, ResolutionPolicy::FixedWidth, false, 720, 1280},
                      ScreenCase{1080, 1920, ResolutionPolicy::FixedWidth, false, 720, 1280},
                      ScreenCase{800, 1280, ResolutionPolicy::FixedWidth, false, 720, 1152},
                      ScreenCase{1200, 1920, ResolutionPolicy::FixedWidth, false, 720, 1152},
                      ScreenCase{768, 1024, ResolutionPolicy::FixedHeight, true, 960, 1280}));

TEST_P(ScreenPolicyTest, StartUpFitsTheDesignAndTheGameSceneCoversWideMargins) {
    const ScreenCase& screen = GetParam();
    ScreenPolicy::Choice chosen = ScreenPolicy::choose(screen.width, screen.height);
    EXPECT_EQ(chosen.policy, screen.policy);
    EXPECT_EQ(chosen.sideBar, screen.sideBar);

    ASSERT_NE(startOn(screen.width, screen.height), nullptr);
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getResolutionPolicy(), screen.policy);
    // A fixed width scales 800 x 1280 by 720 / 800 = 0.9, so the 1280 pixels of height show 1152
    // units. A fixed height scales 768 x 1024 by 1280 / 1024 = 1.25, so the 768 pixels of width
    // show 960 units.
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, screen.visibleWidth);
    EXPECT_FLOAT_EQ(director->getVisibleSize().height, screen.visibleHeight);
    EXPECT_EQ(GlobalData::sharedGlobalData()->haveSideBar, screen.sideBar);
    // The playfield stays 720 units wide even where 960 are visible; the bars take up the
    // difference.
    EXPECT_FLOAT_EQ(GlobalData::sharedGlobalData()->playfieldWidth, 720);

    PlayerAbilityScene* layer = PlayerAbilityScene::create();
    ASSERT_NE(layer, nullptr);
    std::vector<engine::LayerColor*> bars = sideBarsOf(layer);
    if (!screen.sideBar) {
        EXPECT_TRUE(bars.empty());
        return;
    }
    // 960 visible units around a 720-unit playfield: 120 on each side.
    ASSERT_EQ(bars.size(), 2u);
    // Order 1 and opacity 60 make each bar a faint black veil, not a solid border.
    for (engine::LayerColor* bar : bars) {
        EXPECT_EQ(bar->getZOrder(), 1);
        EXPECT_EQ(bar->getOpacity(), 60);
        EXPECT_EQ(bar->getColor(), engine::Color3B(0, 0, 0));
        EXPECT_FLOAT_EQ(bar->getContentSize().width, 120);
        EXPECT_FLOAT_EQ(bar->getContentSize().height, 1280);
    }
    EXPECT_FLOAT_EQ(bars[0]->getPositionX(), 0);
    // The right bar starts where the playfield ends: 120 + 720 = 840.
    EXPECT_FLOAT_EQ(bars[1]->getPositionX(), 840);
}

struct ResizeCase {
    int width, height;        // the screen the game starts on
    int newWidth, newHeight;  // the window after the resize
    float visibleWidth, visibleHeight;
    bool sideBar;
    float scale;
    engine::Vec2 viewportOrigin;  // pixels, the margins the new shape leaves
};

void PrintTo(const ResizeCase& resize, std::ostream* out) {
    *out << resize.width << "x" << resize.height << "_to_" << resize.newWidth << "x" << resize.newHeight;
}

class ScreenResizeTest : public AppDelegateTest, public ::testing::WithParamInterface<ResizeCase> {};

// The scale is the smaller of the two ratios between window and area. For 1000 x 800 over 720 x
// 1280 it is 800 / 1280 = 0.625; the area is then 450 pixels wide and leaves (1000 - 450) / 2 =
// 275 on each side. For 540 x 960 over 960 x 1280 it is 540 / 960 = 0.5625; the area is 720 pixels
// high and leaves 120 above and below.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenResizeTest,
    ::testing::Values(
        // A tall window made wide: the 720 x 1280 area is shown whole, with margins left and right.
        ResizeCase{540, 960, 1000, 800, 720, 1280, false, 0.625f, engine::Vec2(275, 0)},
        // A wide window (side bars) made tall: its 960 x 1280 area keeps its bars, with margins
        // above and below.
        ResizeCase{768, 1024, 540, 960, 960, 1280, true, 0.5625f, engine::Vec2(0, 120)},
        // The same shape, larger: no margins.
        ResizeCase{768, 1024, 1536, 2048, 960, 1280, true, 1.6f, engine::Vec2(0, 0)}));

// The screens are laid out once for the screen the game starts on; a resized window shows the
// same area scaled, so the running scene, the side-bar flag and every layout stay true.
TEST_P(ScreenResizeTest, AResizedWindowKeepsTheAreaTheScreensWereLaidOutFor) {
    const ResizeCase& c = GetParam();
    ASSERT_NE(startOn(c.width, c.height), nullptr);
    engine::Director* director = engine::Director::getInstance();
    // The first frame turns the queued scene into the running one. Its pointer is kept to show
    // that the resize does not replace the scene.
    director->mainLoop(0);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);

    engine::HostRenderer::surfaceChanged(c.newWidth, c.newHeight);
    director->mainLoop(0);

    // The director and the host view each hold a frame size, and both must follow the window.
    EXPECT_EQ(director->getFrameSize(), engine::Size(c.newWidth, c.newHeight));
    EXPECT_EQ(engine::HostView::getInstance()->getFrameSize(), engine::Size(c.newWidth, c.newHeight));
    EXPECT_EQ(director->getVisibleSize(), engine::Size(c.visibleWidth, c.visibleHeight));
    EXPECT_FLOAT_EQ(director->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(director->getScaleY(), c.scale);
    EXPECT_FLOAT_EQ(director->getViewportRect().origin.x, c.viewportOrigin.x);
    EXPECT_FLOAT_EQ(director->getViewportRect().origin.y, c.viewportOrigin.y);
    EXPECT_EQ(director->getRunningScene(), running);
    EXPECT_EQ(GlobalData::sharedGlobalData()->haveSideBar, c.sideBar);
    // The window's centre is still the centre of the design, and its margins lie outside it.
    engine::Vec2 centre = director->convertToGL(engine::Vec2(c.newWidth / 2.0f, c.newHeight / 2.0f));
    EXPECT_NEAR(centre.x, c.visibleWidth / 2, 1e-3);
    EXPECT_NEAR(centre.y, c.visibleHeight / 2, 1e-3);
    // Window coordinates start at the top left with y down, while the design has y up. The
    // window's corner therefore maps to x at or below 0 and y at or above the visible height. In
    // the first case the 275-pixel margin puts it at x = -275 / 0.625 = -440. The small tolerance
    // is for the case without margins, where the corner falls on the edge itself.
    engine::Vec2 corner = director->convertToGL(engine::Vec2(0, 0));
    EXPECT_LE(corner.x, 0.001f);
    EXPECT_GE(corner.y, c.visibleHeight - 0.001f);

    // A level started after the resize is built for the same area, bars included.
    PlayerAbilityScene* layer = PlayerAbilityScene::create();
    ASSERT_NE(layer, nullptr);
    std::vector<engine::LayerColor*> bars = sideBarsOf(layer);
    ASSERT_EQ(bars.size(), c.sideBar ? 2u : 0u);
    for (engine::LayerColor* bar : bars)
        EXPECT_FLOAT_EQ(bar->getContentSize().width, (c.visibleWidth - 720) / 2);

    // Back to the first shape: the first mapping again.
    engine::HostRenderer::surfaceChanged(c.width, c.height);
    EXPECT_EQ(director->getVisibleSize(), engine::Size(c.visibleWidth, c.visibleHeight));
}

// Zero and negative sizes must leave both the frame size and the visible size as they were, since
// no scale can be derived from them.
TEST_F(AppDelegateTest, ASurfaceOfNoSizeIsIgnored) {
    ASSERT_NE(startOn(540, 960), nullptr);
    engine::HostRenderer::surfaceChanged(0, 0);
    engine::HostRenderer::surfaceChanged(-3, 800);
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize(), engine::Size(540, 960));
    EXPECT_EQ(engine::Director::getInstance()->getVisibleSize(), engine::Size(720, 1280));
}

TEST_F(AppDelegateTest, StartUpCallsTheHostAndAnalyticsInOrderAndRunsTheFirstScene) {
    // The recorders and the settings file have to be in place before startOn(), because the
    // start-up itself makes these calls and reads the key.
    recordHostMethod(OpJni::kHostClass, "showLaunchAd", "()V");
    recordHostMethod(OpJni::kHostClass, "callOnRewardAwaken", "()V");
    write("analytics.json", R"({"appKey": "0123456789abcdef01234567", "channel": "google"})");

    ASSERT_NE(startOn(720, 1280), nullptr);

    EXPECT_EQ(hostMethodsCalled(), (std::vector<std::string>{"showLaunchAd", "callOnRewardAwaken"}));
    // The first run unlocks level 1 only when a level file exists; this folder has none.
    EXPECT_EQ(analyticsCalls(),
              (std::vector<std::string>{"start", "setUserLevel", "startLevel", "finishLevel"}));
    // Entries 0 to 3 match the calls listed above. The start carries the key and channel from the
    // file, and both level calls carry the level as the text "01", with its leading zero.
    std::vector<std::string> lines = analyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(R"("args":["0123456789abcdef01234567","google"])"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[2].find(R"("args":["01"])"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(R"("args":["01"])"), std::string::npos) << lines[3];

    engine::Director* director = engine::Director::getInstance();
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(umeng::MobClickCppDelegate::isMainLoopInstalled());
    ASSERT_NE(director->getNextScene(), nullptr);
    // One frame of a quarter second does two things: it makes the queued scene the running one,
    // and it feeds the analytics clock through the installed main-loop hook. The clock must read
    // exactly that step, so the start-up adds no time of its own.
    director->mainLoop(0.25f);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_FLOAT_EQ(umeng::MobClickCpp::foregroundSeconds(), 0.25f);
}

// A start that wrote the defaults again would bring both volumes back to 50. The changed values 20
// and 80 differ from that and from each other, so a reset or a mix-up of the two keys would show.
TEST_F(AppDelegateTest, FirstStartVolumesAreWrittenOnceAndSurviveLaterStarts) {
    startOn(720, 1280);
    EXPECT_TRUE(store()->getBoolForKey("FIRST_TIME_VALUE"));
    EXPECT_FLOAT_EQ(store()->getFloatForKey("SOUND_VOLUME_PERCENT"), 50);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("MUSIC_VOLUME_PERCENT"), 50);

    // The player (or the host) changes the volumes; a later start must keep them.
    store()->setFloatForKey("SOUND_VOLUME_PERCENT", 20);
    store()->setFloatForKey("MUSIC_VOLUME_PERCENT", 80);
    // The values must be on disk before restart() throws the store away.
    ASSERT_TRUE(store()->flush());
    restart();

    EXPECT_FLOAT_EQ(store()->getFloatForKey("SOUND_VOLUME_PERCENT"), 20);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("MUSIC_VOLUME_PERCENT"), 80);
}

// No flush and no teardown happen here, so the values can be on disk only if the start-up saved
// them itself.
TEST_F(AppDelegateTest, FirstStartVolumesAreDurableWithoutACleanExit) {
    startOn(720, 1280);
    // A second store over the same file sees what reached the disk.
    engine::KeyValueStore disk(store()->path());
    EXPECT_TRUE(disk.getBoolForKey("FIRST_TIME_VALUE"));
    EXPECT_FLOAT_EQ(disk.getFloatForKey("SOUND_VOLUME_PERCENT"), 50);
}

TEST_F(AppDelegateTest, RecreatedContextPostsForegroundOnceAndMakesNoSecondApplication) {
    int posts = 0;
    // The test object is the observer's key, which lets the last line remove exactly this
    // observer.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&posts](void*) { ++posts; }, engine::HostRenderer::kForegroundNotification);
    engine::HostApplication* first = startOn(720, 1280);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(posts, 0);

    // The second surface finds a living application: it posts the notification and returns null
    // instead of making another one.
    EXPECT_EQ(startOn(720, 1280), nullptr);

    EXPECT_EQ(posts, 1);
    EXPECT_EQ(applicationsMade_, 1);
    EXPECT_EQ(engine::HostApplication::getInstance(), first);
    // The callback refers to the local counter, so it has to be removed before the test returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndPausesMusicForegroundBringsThemBack) {
    startOn(720, 1280);
    engine::Director* director = engine::Director::getInstance();
    // Half a second in the foreground, which the background entry must later report as its
    // argument.
    director->mainLoop(0.5f);

    engine::HostRenderer::paused();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(audio_->requestsOf("pauseBackgroundMusic").size(), 1u);

    engine::HostRenderer::resumed();
    EXPECT_TRUE(director->isAnimating());
    std::vector<std::string> calls = analyticsCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "applicationDidEnterBackground");
    EXPECT_EQ(calls.back(), "applicationWillEnterForeground");
    // Calls and lines are in the same order, so the index of the background call also finds its
    // full line.
    EXPECT_NE(analyticsLines()[calls.size() - 2].find(R"("args":[0.5])"), std::string::npos);
}

TEST_F(AppDelegateTest, TeardownDestroysTheSingletonsInTheirFixedOrder) {
    startOn(720, 1280);
    // Both values differ from those of a new object (1 and 0), so the checks at the end can tell a
    // fresh singleton from one that survived.
    UserData::sharedUserData()->currentLevel = 9;
    GlobalData::sharedGlobalData()->setGiftBubbleNum(3);
    std::vector<std::string> destroyed;
    GameLifetimes::setTeardownObserver(
        [&destroyed](const char* singleton) { destroyed.push_back(singleton); });

    // The director goes before the application, and the observer notes each singleton as it is
    // destroyed. The expected list is an exact sequence: a singleton that is added, dropped or
    // moved in the teardown has to be changed here too.
    engine::Director::destroyInstance();
    delete engine::HostApplication::getInstance();

    EXPECT_EQ(destroyed,
              (std::vector<std::string>{"CustomsJsonData", "GB2ShapeCache", "UpBumperQiuCSV", "BGMControl",
                                        "UserData", "GlobalData", "DownBumperQiuCSV", "BumperQiuCSVData",
                                        "HCSVFile", "CustomsCSVData", "UiConfigRead"}));
    EXPECT_EQ(engine::HostApplication::getInstance(), nullptr);
    // What comes back after the teardown is new.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
}

}  // namespace
