#include "core/PlayerAbilityScene.h"
#include "engine/scene/Scene.h"
#include "host/CoinsReward.h"
#include "tests/host/HostTestSupport.h"

namespace {

class CoinsRewardTest : public hosttest::HostTest {
protected:
    engine::Scene* runScene(engine::Node* content = nullptr) {
        engine::Scene* scene = engine::Scene::create();
        if (content)
            scene->addChild(content);
        engine::Director::getInstance()->runWithScene(scene);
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
    engine::Director::getInstance()->setFrameSize(720, 1280);
    runScene(PlayerAbilityScene::create());
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);

    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 30);

    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(OpJni::_coinsReward, 0);
}

TEST_F(CoinsRewardTest, CoinsAreKeptForTheRewardLayerOnlyFromOneCoinUp) {
    runScene();
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 0);
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, -5);
    EXPECT_EQ(OpJni::_coinsReward, 0);

    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 40);
    EXPECT_EQ(OpJni::_coinsReward, 40);
}

}  // namespace
