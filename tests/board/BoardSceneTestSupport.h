#pragma once

#include <box2d/box2d.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "board/ExhibitionMapLayer.h"
#include "board/Radial.h"
#include "board/ReadyBubbles.h"
#include "board/RollShow.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "hud/PlayerAbilityLayer.h"
#include "screens/TechnologyScene.h"
#include "tests/host/HostTestSupport.h"

namespace boardscene {

// A real game scene of one level, headless: the fixture levels beside these tests first, then
// the shipped game data and the generated pictures; frames of 1/60 s; the one random source
// seeded; touches through the engine's dispatcher.
class BoardSceneTest : public hosttest::HostTest {
protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr long kSeed = 20261223;

    void SetUp() override {
        hosttest::HostTest::SetUp();
        useSearchPaths(
            {BUBBLE_TEST_DIR "/board/fixtures/", BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        srand48(kSeed);
    }

    // The game scene of `level` on a `width` x `height` screen, one frame in.
    void openLevel(int level, int width = 720, int height = 1280) {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        bool tall = static_cast<float>(height) / width > 1.6;
        director->setDesignResolutionSize(
            720, 1280, tall ? engine::ResolutionPolicy::FixedWidth : engine::ResolutionPolicy::FixedHeight);
        GlobalData::sharedGlobalData()->haveSideBar = !tall;
        engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
        for (const std::string& file : TechnologyScene::armatureFilesToLoad())
            armatures->addArmatureFileInfo(file);
        UserData::sharedUserData()->currentLevel = level;
        engine::Scene* scene = PlayerAbilityScene::scene();
        director->runWithScene(scene);
        director->mainLoop(0);
        game_ = dynamic_cast<PlayerAbilityScene*>(scene->getChildByTag(GameTags::kGameLayer));
        ASSERT_NE(game_, nullptr);
        ASSERT_NE(game_->getHud(), nullptr);
        board_ = game_->getHud()->getBoard();
        ASSERT_NE(board_, nullptr);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }

    // Steps until `done` holds; false when it did not within `limit` frames.
    bool stepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            step();
        }
        return done();
    }

    ReadyBubbles* ready() const { return board_->getReadyBubbles(); }
    ScollRollLayer* scroller() const { return board_->getScroller(); }
    Radial* guide() const { return board_->getRadial(); }

    // Play has started, the grid stands still and the launcher is free.
    bool readyToShoot() const {
        return ready()->canPlay() && !ready()->isBusy() && ready()->getCurrentBubble() &&
               !scroller()->getIsScrolling();
    }

    engine::TouchDispatcher* touches() const { return engine::Director::getInstance()->getTouchDispatcher(); }
    void press(const engine::Vec2& at) { touches()->touchBegan(0, at); }
    void drag(const engine::Vec2& to) { touches()->touchMoved(0, to); }
    void release(const engine::Vec2& at) { touches()->touchEnded(0, at); }
    // A tap one frame long.
    void tap(const engine::Vec2& at) {
        press(at);
        step();
        release(at);
    }

    // Every bubble in the grid, top row first.
    template <class Visit>
    void forEachGridBubble(Visit visit) const {
        for (int row = 0; row < 200; ++row) {
            for (int col = 0; col < (row % 2 == 0 ? 11 : 10); ++col) {
                if (Shoot* bubble = board_->getBubble(row, col))
                    visit(bubble, row, col);
            }
        }
    }

    // Takes a grid bubble off the board as the rules do when it pops: out of its cell and the
    // board's list, then gone.
    void removeFromBoard(Shoot* bubble) {
        ASSERT_NE(bubble, nullptr);
        board_->clearBubble(bubble->getRowIndex(), bubble->getColumnIndex(), bubble);
        board_->removeBubbleFromList(bubble);
        bubble->removeBubble2();
    }

    engine::Vec2 launchPoint() const { return board_->getReadyPos(ReadyBubbles::kLaunchIndex); }

    PlayerAbilityScene* game_ = nullptr;
    ExhibitionMapLayer* board_ = nullptr;
};

}  // namespace boardscene
