// The desktop host's rewarded video, watched from the free-coins dialog over the level map, pays
// through the host's reward callback: the coins land on the map's balance and the dialog stays.
#include "DesktopHost.h"
#include "ScreensTestSupport.h"
#include "engine/ui/AtlasLabel.h"
#include "screens/BumperQiuGoldsLayer.h"

namespace {

using screenstest::ScreensTest;

// The host methods go with the engine's registry at the teardown.
class DesktopRewardTest : public ScreensTest {};

TEST_F(DesktopRewardTest, AVideoWatchedFromTheFreeCoinsDialogCreditsTheMap) {
    DesktopHostOptions host;
    host.rewardCoins = 40;
    host.videoSeconds = 1;
    host.saveDir = folder_ + "save/";
    DesktopHost::registerHostMethods(host);
    startAtMainMenu();
    GlobalData::sharedGlobalData()->SetUserGold(200);
    TechnologyScene* scene = mainScene();
    tapWidget(scene->getMainMenu()->getWidgetGroup(), "btn_play");
    OperationLayer* map = scene->getLevelMap();
    ASSERT_NE(map, nullptr);
    tapWidget(map->getTopBar(), "btn_FreeCoins", 0.5f);
    WatchAndDownloadReward* dialog = scene->getFreeCoinsDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->getWidgetGroup()->getWidgetByName("btn_free")->isEnabled());

    tapWidget(dialog->getWidgetGroup(), "btn_free");
    stepSeconds(1.2f);  // the video plays, then pays
    ASSERT_NE(firstChildOfType<BumperQiuGoldsLayer>(runningScene()), nullptr);
    stepSeconds(0.6f);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 240);
    auto* coins = dynamic_cast<engine::AtlasLabel*>(map->getTopBar()->getWidgetByName("AtlasLabel_coins"));
    EXPECT_EQ(coins->getStringValue(), "240");
    EXPECT_EQ(scene->getFreeCoinsDialog(), dialog);
    stepSeconds(5.0f);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 240);
}

}  // namespace
