/*
 * Calls the host's reward callback directly, with null for its two JNI arguments, and checks where
 * the reward goes. With the freeFuhuo flag up the call is a revive: it clears the flag and
 * continues the level, but only if the running scene holds a game layer with a HUD; otherwise the
 * flag stays up and no coins are paid. With the flag down, amounts from 1 up pass through the
 * static OpJni::_coinsReward and reach the player's gold after a delay.
 */
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "hud/LevelHud.h"
#include "screens/BumperQiuGoldsLayer.h"
#include "screens/CoinsReward.h"
#include "tests/host/HostTestSupport.h"

namespace {

// Stands where the in-level HUD stands (tag 39 inside the game layer) and counts what the reward
// asks of it: the reward needs no header of the HUD's.
class StandInHud : public engine::Layer, public LevelHud {
public:
    ENGINE_CREATE_FUNC(StandInHud)
    void lateGameResurrection() override { ++resurrections; }
    void refreshGold() override { ++goldRefreshes; }
    void add3Bubble(bool) override {}
    void GameResurrection() override {}
    void toWinlayer() override {}
    void forgetPauseDialog() override {}
    GoalProgress goalProgress() const override { return {}; }

    int resurrections = 0;
    int goldRefreshes = 0;
};

class CoinsRewardTest : public hosttest::HostTest {
protected:
    engine::Scene* runScene(engine::Node* content = nullptr) {
        engine::Scene* scene = engine::Scene::create();
        if (content)
            scene->addChild(content);
        engine::Director::getInstance()->runWithScene(scene);
        // runWithScene only names the next scene; this frame of zero length makes it the running
        // one, which the callback looks in.
        engine::Director::getInstance()->mainLoop(0);
        return scene;
    }
};

TEST_F(CoinsRewardTest, ReviveVideoWithoutARunningGameKeepsTheFlagAndPaysNothing) {
    runScene();
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);

    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 30);

    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(OpJni::_coinsReward, 0);
}

TEST_F(CoinsRewardTest, ReviveVideoWithAGameButNoHudKeepsTheFlag) {
    // No application is started in this test, so the director gets its frame size by hand before
    // the game layer is built.
    engine::Director::getInstance()->setFrameSize(720, 1280);
    PlayerAbilityScene* game = PlayerAbilityScene::create();
    game->removeChildByTag(GameTags::kHudLayer);
    runScene(game);
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);

    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 30);

    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(OpJni::_coinsReward, 0);
}

TEST_F(CoinsRewardTest, AHudInTheRunningGameIsContinuedAfterAReviveAndRefreshedAfterCoins) {
    engine::Director::getInstance()->setFrameSize(720, 1280);
    PlayerAbilityScene* game = PlayerAbilityScene::create();
    game->removeChildByTag(GameTags::kHudLayer);  // the stand-in takes the HUD's place
    StandInHud* hud = StandInHud::create();
    game->addChild(hud, 0, GameTags::kHudLayer);
    runScene(game);
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setfreeFuhuo(true);

    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 30);

    EXPECT_EQ(hud->resurrections, 1);
    EXPECT_FALSE(global->getfreeFuhuo());
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(hud->goldRefreshes, 0);

    // Read after the revive, so the sum below measures the second call alone.
    const int balance = global->GetUserGold();
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 30);
    // One single step longer than the credit delay, so the coins are due within this frame.
    engine::Director::getInstance()->mainLoop(BumperQiuGoldsLayer::kCreditDelay + 0.1f);

    EXPECT_EQ(global->GetUserGold(), balance + 30);
    EXPECT_EQ(hud->goldRefreshes, 1);
    // Still 1: the first call cleared the flag, so the same 30 was paid as coins this time.
    EXPECT_EQ(hud->resurrections, 1);
}

// With no game running nothing collects the amount, so it can be read from _coinsReward: 0 and -5
// leave it at 0, 40 is kept.
TEST_F(CoinsRewardTest, CoinsAreKeptForTheRewardLayerOnlyFromOneCoinUp) {
    runScene();
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 0);
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, -5);
    EXPECT_EQ(OpJni::_coinsReward, 0);

    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 40);
    EXPECT_EQ(OpJni::_coinsReward, 40);
}

}  // namespace
