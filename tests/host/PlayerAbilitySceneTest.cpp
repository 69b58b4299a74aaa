/*
 * Runs the real game scene under a 720 x 1280 director and checks what it builds: the game layer
 * with its physics world, the effect holder, the background and the input registrations. The
 * fixture writes the sound list, sets the screen and registers the analytics method before a scene
 * exists. runGameScene then creates the scene, runs it for one frame and hands back the layer
 * found by its tag. Effects are read from the recorded audio requests, analytics from the log file
 * and from hostCalls_.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <box2d/box2d.h>

#include "data/GameTags.h"
#include "core/PlayerAbilityScene.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "tests/host/HostTestSupport.h"

namespace {

class PlayerAbilitySceneTest : public hosttest::HostTest {
protected:
    // The base set-up comes first because it clears the host registry and destroys the director;
    // settings made before it would be lost.
    void SetUp() override {
        hosttest::HostTest::SetUp();
        writeSoundList();
        engine::Director::getInstance()->setFrameSize(720, 1280);
        engine::Director::getInstance()->setDesignResolutionSize(720, 1280,
                                                                 engine::ResolutionPolicy::FixedWidth);
        recordHostMethod(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I", 0);
    }

    // Returns null when the scene has no child with the game layer's tag or when that child is of
    // another type, so callers assert on the result before they use it. The single mainLoop call
    // lets the director take up the new scene.
    PlayerAbilityScene* runGameScene() {
        engine::Scene* scene = PlayerAbilityScene::scene();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0);
        return dynamic_cast<PlayerAbilityScene*>(scene->getChildByTag(GameTags::kGameLayer));
    }
};

TEST_F(PlayerAbilitySceneTest, SceneReportsTheLevelAndHoldsTheGameLayerWithItsWorld) {
    UserData::sharedUserData()->currentLevel = 7;
    // Starts as true so that the check after the scene has run proves the scene set it back to
    // false.
    UserData::sharedUserData()->setIsYingdaoEnd(true);

    PlayerAbilityScene* layer = runGameScene();

    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 0);
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    EXPECT_EQ(analyticsCalls(), (std::vector<std::string>{"startLevel"}));
    // The level number is text in the log line, but the host call checked next carries it as the
    // integer 7.
    EXPECT_NE(analyticsLines()[0].find(R"("args":["7"])"), std::string::npos);
    ASSERT_EQ(hostCalls_.size(), 1u);
    EXPECT_EQ(hostCalls_[0].args, (engine::JniArgs{std::string("into_level"), std::string("level_id"), 7}));

    b2World* world = layer->getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->GetGravity().x, 0);
    EXPECT_FLOAT_EQ(world->GetGravity().y, -15);
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());

    engine::Sprite* holder = layer->getEffectHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getParent(), layer);
    // The holder has no texture, which is also how the background test tells it from the
    // background sprite.
    EXPECT_EQ(holder->getTexture(), nullptr);
    EXPECT_EQ(holder->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->hasUpdate(layer));
}

TEST_F(PlayerAbilitySceneTest, BackgroundFillsTheVisibleArea) {
    // A 2 x 4 pixel picture stands in for the game background.
    write(PlayerAbilityScene::kBackground, "");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(IMG_SavePNG(picture, (folder_ + PlayerAbilityScene::kBackground).c_str()), 0);
    SDL_FreeSurface(picture);

    PlayerAbilityScene* layer = runGameScene();

    ASSERT_NE(layer, nullptr);
    engine::Sprite* background = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getTexture())
            background = sprite;
    }
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getZOrder(), 0);
    EXPECT_EQ(background->getPosition(), engine::Vec2(360, 640));
    // The picture is stretched separately on each axis: 720 / 2 = 360 across and 1280 / 4 = 320
    // down. Its centre at (360, 640) is the middle of the visible area.
    EXPECT_FLOAT_EQ(background->getScaleX(), 360);
    EXPECT_FLOAT_EQ(background->getScaleY(), 320);
}

TEST_F(PlayerAbilitySceneTest, BackKeyPlaysTheButtonSound) {
    // A level without a file has stars at 0 points: its first frames play their cues.
    ASSERT_NE(runGameScene(), nullptr);
    // A second frame lets the opening cues sound before the audio record is cleared; otherwise
    // they could be mixed with the button sound.
    engine::Director::getInstance()->mainLoop(0);
    now_ += 1000;  // past the sound guard
    audio_->clear();

    engine::Director::getInstance()->getKeypadDispatcher()->dispatchBackKey();

    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"voice/btn.ogg"}));
}

TEST_F(PlayerAbilitySceneTest, GameLayerIsATargetedTouchHandlerOfPriorityZero) {
    PlayerAbilityScene* layer = runGameScene();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->hasDelegate(layer));
    EXPECT_EQ(layer->getTouchPriority(), 0);
    EXPECT_TRUE(layer->isSwallowsTouches());
    EXPECT_TRUE(engine::Director::getInstance()->getKeypadDispatcher()->hasDelegate(layer));
}

}  // namespace
