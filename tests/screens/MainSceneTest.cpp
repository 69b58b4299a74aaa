// The main scene from the real start-up: its loading phase, the swaps between the main menu and
// the level map, the back key, and the loading screen into a level.
#include <algorithm>

#include "ScreensTestSupport.h"
#include "data/GameTags.h"
#include "engine/ui/CheckBox.h"
#include "screens/BumperQiuActing.h"
#include "screens/BumperQiuStart.h"
#include "screens/OperationLayer.h"
#include "screens/WatchAndDownloadReward.h"

namespace {

using screenstest::ScreensTest;

// Drives the main scene through the shared fixture. A test starts the game, runs frames with step
// or stepSeconds, sends taps or back presses and then reads which children the scene holds. The
// main menu and the level map replace each other, so their pointers are fetched from the scene
// again after a swap and an old one must not be kept. Host methods are set up before the start-up,
// because the menu calls some of them while it appears.
class MainSceneTest : public ScreensTest {};

TEST_F(MainSceneTest, StartShowsTheLoadingPictureThenTheMainMenuWithMusic) {
    startGame();
    TechnologyScene* scene = mainScene();
    ASSERT_NE(scene, nullptr);
    // Straight after the start the scene exists but has no menu; half a second of frames is enough
    // to end its loading phase.
    EXPECT_FALSE(scene->isLoaded());
    EXPECT_NE(scene->getChildByTag(TechnologyScene::kLoadingBackgroundTag), nullptr);
    EXPECT_EQ(scene->getMainMenu(), nullptr);

    stepSeconds(0.5f);
    EXPECT_TRUE(scene->isLoaded());
    EXPECT_EQ(scene->getChildByTag(TechnologyScene::kLoadingBackgroundTag), nullptr);
    ASSERT_NE(scene->getMainMenu(), nullptr);
    EXPECT_EQ(scene->getMainMenu()->getParent(), scene);
    EXPECT_EQ(scene->getLevelMap(), nullptr);
    // Exactly one request: a start that asked for the music twice would fail here.
    EXPECT_EQ(audio_->requestsOf("playBackgroundMusic").size(), 1u);
    // The generated gift box animation is registered with the rest.
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isFileRegistered(
        "vfx_effect/vfx_coin/vfx_coin.ExportJson"));
}

TEST_F(MainSceneTest, PlayOpensTheLevelMapAndBackReturnsToTheMenu) {
    startAtMainMenu();
    TechnologyScene* scene = mainScene();
    tapWidget(scene->getMainMenu()->getWidgetGroup(), "btn_play");
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    ASSERT_NE(scene->getLevelMap(), nullptr);
    // The getter and the tag must lead to the same node, so that code using either of them sees
    // the same map.
    EXPECT_EQ(scene->getChildByTag(GameTags::kLevelMap), scene->getLevelMap());
    // A null getter shows just that the pointer was cleared; the search by type shows that the
    // menu node itself has left the scene.
    EXPECT_EQ(firstChildOfType<BumperQiuStart>(scene), nullptr);

    tapWidget(scene->getLevelMap()->getTopBar(), "btn_back");
    EXPECT_EQ(scene->getLevelMap(), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameTags::kLevelMap), nullptr);
    ASSERT_NE(scene->getMainMenu(), nullptr);

    // And once more through the back key.
    tapWidget(scene->getMainMenu()->getWidgetGroup(), "btn_play");
    ASSERT_NE(scene->getLevelMap(), nullptr);
    pressBack();
    step(1);
    EXPECT_EQ(scene->getLevelMap(), nullptr);
    ASSERT_NE(scene->getMainMenu(), nullptr);
    // The menu is the single child left. A map that was forgotten but not removed would make this
    // 2.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// Both taps go straight to the touch dispatcher with no frame between them, so the second arrives
// while the menu is still busy with the first.
TEST_F(MainSceneTest, ASecondButtonDuringTheReleaseAnimationIsIgnored) {
    startAtMainMenu();
    BumperQiuStart* menu = mainScene()->getMainMenu();
    // GetIsSoundOn holds the music switch here, and GetIsMusicOn the effects switch; the names are
    // the other way round from what they suggest.
    const bool musicBefore = UserData::sharedUserData()->GetIsSoundOn();
    touches()->tap(1, centreOf(menu->getWidgetGroup()->getWidgetByName("btn_share")));
    EXPECT_TRUE(menu->isBusy());
    touches()->tap(2, centreOf(menu->getWidgetGroup()->getWidgetByName("CheckBox_music")));
    stepSeconds(0.3f);
    EXPECT_FALSE(menu->isBusy());
    EXPECT_EQ(UserData::sharedUserData()->GetIsSoundOn(), musicBefore);
    // The ignored box still shows the switch as it is.
    auto* musicBox =
        dynamic_cast<engine::CheckBox*>(menu->getWidgetGroup()->getWidgetByName("CheckBox_music"));
    ASSERT_NE(musicBox, nullptr);
    // A selected box means off, hence the negation: with the music on, the box must be unselected.
    EXPECT_EQ(musicBox->getSelectedState(), !musicBefore);

    // Alone, the switch turns the music off and shows its box selected.
    tapWidget(menu->getWidgetGroup(), "CheckBox_music");
    EXPECT_EQ(UserData::sharedUserData()->GetIsSoundOn(), !musicBefore);
    // The switch is now the opposite of musicBefore and the box the opposite of the switch, so the
    // box equals musicBefore: on before gives off now and a selected box.
    EXPECT_EQ(musicBox->getSelectedState(), musicBefore);
}

TEST_F(MainSceneTest, TheSwitchesShowTheSavedSettings) {
    // startGame leaves the scene in its loading phase, so the switch below changes before the menu
    // and its boxes exist. From startAtMainMenu the boxes would already be there.
    startGame();
    BGMControl::sharedSoundControl()->SetIsMusicOn(false);  // effects off, music on
    stepSeconds(0.5f);
    engine::TouchGroup* widgets = mainScene()->getMainMenu()->getWidgetGroup();
    auto* effects = dynamic_cast<engine::CheckBox*>(widgets->getWidgetByName("CheckBox_sound"));
    auto* music = dynamic_cast<engine::CheckBox*>(widgets->getWidgetByName("CheckBox_music"));
    ASSERT_TRUE(effects && music);
    EXPECT_TRUE(effects->getSelectedState());
    EXPECT_FALSE(music->getSelectedState());
}

TEST_F(MainSceneTest, BackKeyRules) {
    recordHostMethod(OpJni::kHostClass, "callOnBackPressed", "()Z", false);
    startAtMainMenu();
    TechnologyScene* scene = mainScene();
    pressBack();
    // On the main menu the press is handed to the host, and nothing else is called.
    EXPECT_EQ(hostMethodsCalled(), std::vector<std::string>{"callOnBackPressed"});

    // With the free-coins dialog open only the click sounds.
    tapWidget(scene->getMainMenu()->getWidgetGroup(), "btn_play");
    // Despite its name, removeThisNode also opens things: the delegate code decides what the scene
    // does. Calling it directly saves finding the button on the map.
    scene->removeThisNode(DelegateCodes::kOpenFreeCoins, scene->getLevelMap());
    ASSERT_NE(scene->getFreeCoinsDialog(), nullptr);
    now_ += 1000;
    const int clicks = effectCount("voice/btn.ogg");
    pressBack();
    step(1);
    EXPECT_EQ(effectCount("voice/btn.ogg"), clicks + 1);
    EXPECT_NE(scene->getLevelMap(), nullptr);
    // Still the one call from the menu, so the press under the dialog did not reach the host.
    EXPECT_EQ(hostMethodsCalled().size(), 1u);

    // With the gift box open the key closes the box only; again, it returns to the menu.
    scene->removeThisNode(DelegateCodes::kFreeCoinsClosed, scene->getFreeCoinsDialog());
    EXPECT_EQ(scene->getFreeCoinsDialog(), nullptr);
    UserData::sharedUserData()->currentLevel = 7;
    // With the level set, this call brings up the gift box over the map instead of leaving for the
    // menu at once.
    scene->getLevelMap()->goToMainScene(nullptr);
    step(1);
    // The gift box hangs on the running scene under its own tag, so it is looked up there and not
    // through a getter of the main scene.
    ASSERT_NE(runningScene()->getChildByTag(GameTags::kGiftDialog), nullptr);
    pressBack();
    step(1);
    EXPECT_EQ(runningScene()->getChildByTag(GameTags::kGiftDialog), nullptr);
    EXPECT_NE(scene->getLevelMap(), nullptr);
    pressBack();
    step(1);
    EXPECT_EQ(scene->getLevelMap(), nullptr);
    EXPECT_NE(scene->getMainMenu(), nullptr);
}

TEST_F(MainSceneTest, LoadingScreenCountsTwentyTicksThenOpensTheGameOrTheMap) {
    startAtMainMenu();
    UserData::sharedUserData()->currentLevel = 1;  // a level that has a file
    auto runLoading = [this] {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(BumperQiuActing::create());
        engine::Director::getInstance()->replaceScene(scene);
        step(1);
        return scene;
    };
    engine::Scene* loading = runLoading();
    ASSERT_EQ(runningScene(), loading);
    // It takes every touch and ignores the back key.
    EXPECT_TRUE(touches()->hasDelegate(firstChildOfType<BumperQiuActing>(loading)));
    pressBack();
    step(1);
    stepSeconds(1.85f);
    EXPECT_EQ(runningScene(), loading);
    stepSeconds(0.2f);
    EXPECT_NE(childOfRunningScene<PlayerAbilityScene>(GameTags::kGameLayer), nullptr);

    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    runLoading();
    stepSeconds(2.1f);
    ASSERT_NE(mainScene(), nullptr);
    EXPECT_EQ(mainScene()->getUiType(), TechnologyScene::kLevelMap);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());
    stepSeconds(0.5f);
    EXPECT_NE(mainScene()->getLevelMap(), nullptr);
}

// A count of 0 leaves the path as it is. A count of n gives n paths, with the same number put in
// for both places: "b%d/b%d" with 2 becomes b1/b1 and b2/b2.
TEST_F(MainSceneTest, ArmatureFilesOfATableRow) {
    EXPECT_EQ(TechnologyScene::armatureFilesOf("vfx_effect/a/a.ExportJson", 0),
              std::vector<std::string>{"vfx_effect/a/a.ExportJson"});
    EXPECT_EQ(TechnologyScene::armatureFilesOf("vfx_effect/b%d/b%d.ExportJson", 2),
              (std::vector<std::string>{"vfx_effect/b1/b1.ExportJson", "vfx_effect/b2/b2.ExportJson"}));
    // A table cell with a stray conversion is taken literally, never read as an argument.
    EXPECT_EQ(TechnologyScene::armatureFilesOf("x%s%d", 1), std::vector<std::string>{"x%s1"});
    // The full result would have 81 characters, but 63 are kept, so the number at the end is cut
    // off. Numbered paths of that length could no longer be told apart.
    EXPECT_EQ(TechnologyScene::armatureFilesOf(std::string(80, 'a') + "%d", 1).front().size(), 63u);
}

TEST_F(MainSceneTest, EveryTableRowAndTheFixedFilesAreRegisteredMissingOnesOnlyLogged) {
    startAtMainMenu();
    std::vector<std::string> files = TechnologyScene::armatureFilesToLoad();
    // Also guards the index below: with fewer than 11 entries, size() - 11 would wrap round to a
    // huge value.
    ASSERT_GE(files.size(), 11u);
    EXPECT_EQ(files.back(), "vfx_effect/vfx_coin/vfx_coin.ExportJson");
    // The fixed files are the last eleven entries, after those from the table. Adding or removing
    // one means changing the 11 here and above.
    EXPECT_EQ(files[files.size() - 11], "vfx_effect/vfx_maoqiu_hong/vfx_maoqiu_hong.ExportJson");
    for (const BUBBLE_DATA& row : BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate()) {
        for (const std::string& file : TechnologyScene::armatureFilesOf(row.armFile, row.armFileNum)) {
            EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
        }
    }
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const std::string& file : files) {
        // A file that cannot be registered is accepted as long as the log names it, so one missing
        // effect does not fail the test but a silent loss does.
        if (!armatures->isFileRegistered(file)) {
            EXPECT_TRUE(logged(file)) << file << " neither registered nor logged";
        }
    }
}

}  // namespace

namespace {

// showIcon is set up although it must not be called, so that a call to it would be recorded and
// the check for its absence means something.
TEST_F(MainSceneTest, TheMenuTellsAnalyticsAndTheHostWhenItShowsAndGoes) {
    recordHostMethod(OpJni::kHostClass, "callStartRewardAwaken", "()V");
    recordHostMethod(OpJni::kHostClass, "hideBanner", "()V");
    recordHostMethod(OpJni::kHostClass, "hiddenIcon", "()V");
    recordHostMethod(OpJni::kHostClass, "hasIcon", "()Z", false);
    recordHostMethod(OpJni::kHostClass, "showIcon", "(FFFF)V");
    startAtMainMenu();
    std::vector<std::string> calls = analyticsCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "startLevel"), calls.end());
    // The quotes are part of the searched text, so a level such as "103" would not match.
    EXPECT_NE(analyticsLines().back().find(R"("03")"), std::string::npos);
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0);
    std::vector<std::string> host = hostMethodsCalled();
    EXPECT_NE(std::find(host.begin(), host.end(), "hideBanner"), host.end());
    EXPECT_EQ(std::find(host.begin(), host.end(), "showIcon"), host.end());  // no icon offered
    // This call is delayed: it is absent when the menu appears and must have come exactly once
    // after another 1.1 s.
    EXPECT_EQ(std::find(host.begin(), host.end(), "callStartRewardAwaken"), host.end());
    stepSeconds(1.1f);
    host = hostMethodsCalled();
    EXPECT_EQ(std::count(host.begin(), host.end(), "callStartRewardAwaken"), 1);

    tapWidget(mainScene()->getMainMenu()->getWidgetGroup(), "btn_play");
    host = hostMethodsCalled();
    EXPECT_EQ(host.back(), "hiddenIcon");
    // Leaving the menu closes what its appearance opened: startLevel and finishLevel both carry
    // "03".
    const std::string last = analyticsLines().back();
    EXPECT_NE(last.find("finishLevel"), std::string::npos) << last;
    EXPECT_NE(last.find(R"("03")"), std::string::npos) << last;
}

}  // namespace
