#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "board/BoardHud.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "board/TouchListener.h"
#include "data/DataTestSupport.h"
#include "data/GlobalData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/CueNames.h"

namespace boardtest {

// A HUD that answers with set values and records what the board asked of it, in order.
class RecordingHud : public BoardHud {
public:
    int getLaveBubbleNum() const override { return shotsLeft; }
    void reduceBubble(int n) override {
        shotsLeft -= n;
        calls.push_back("reduceBubble");
    }
    bool isGameWin() const override { return gameWin; }
    bool isGoalReached() const override { return goalReached; }
    engine::Size getUpPannelSize() const override { return engine::Size(720, 150); }
    void addScore(int points, const engine::Vec2& position, Shoot* bubble) override {
        (void)bubble;
        scores.push_back(points);
        scorePositions.push_back(position);
        calls.push_back("addScore");
    }
    void sureRemoveBubble(Shoot* bubble) override {
        (void)bubble;
        calls.push_back("sureRemoveBubble");
    }
    void showRemoveBubble(Shoot* bubble) override {
        (void)bubble;
        calls.push_back("showRemoveBubble");
    }
    void playCue(SoundCue cue) override { calls.push_back(cueName(cue)); }

    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    int shotsLeft = 10;
    bool gameWin = false;
    bool goalReached = false;
    std::vector<std::string> calls;
    std::vector<int> scores;
    std::vector<engine::Vec2> scorePositions;
};

// Armatures for every name the bubbles play: each has an idle loop, a 6-frame Round, Moving,
// Add and Hit, and a 6-frame Remove whose frame 3 carries the event "pop" (0.1 s at 60 frames a
// second). The black hole and the cover carry their extra movements.
inline std::string armatureText() {
    const char* names[] = {
        "vfx_hong",   "vfx_huang",    "vfx_lv",       "vfx_lan",    "vfx_zi",   "vfx_cheng", "vfx_fen",
        "vfx_qing",   "vfx_kongqi",   "vfx_shandian", "vfx_shitou", "heidong",  "vfx_cat",   "baoshi_1",
        "baoshi_2",   "baoshi_3",     "baoshi_4",     "baoshi_5",   "baoshi_6", "baoshi_7",  "baoshi_8",
        "vfx_yunduo", "vfx_fireball", "vfx_zhadan",   "vfx_caiqiu", "vfx_star"};
    auto once = [](const std::string& name) {
        return "{\"name\": \"" + name + "\", \"duration\": 6, \"loop\": false, \"tracks\": []}";
    };
    std::string text = R"({"version": 1, "frameRate": 60, "pictures": {}, "armatures": [)";
    bool first = true;
    for (const char* n : names) {
        const std::string name = n;
        text += first ? "" : ",";
        first = false;
        text += "{\"name\": \"" + name +
                "\", \"bones\": [{\"name\": \"body\", \"displays\": [{\"empty\": true}]}],";
        text += "\"movements\": [";
        text += "{\"name\": \"" + name + "_Static\", \"duration\": 30, \"loop\": true, \"tracks\": []},";
        text += once(name + "_Round") + "," + once(name + "_Add") + "," + once(name + "_Hit") + ",";
        text += "{\"name\": \"" + name + "_Moving\", \"duration\": 30, \"loop\": true, \"tracks\": []},";
        text += "{\"name\": \"" + name +
                "_Remove\", \"duration\": 6, \"loop\": false, \"tracks\": [{\"bone\": "
                "\"body\", \"keys\": [{\"frame\": 0}, {\"frame\": 3, \"event\": \"pop\"}, {\"frame\": 6}]}]}";
        if (name == "heidong") {
            text +=
                "," + once("heidong_Hit01") + "," + once("heidong_Static01") + "," + once("heidong_Static02");
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

// A level file with the given ready kinds and nothing else.
inline std::string levelText(const std::vector<std::string>& readyKinds, int goalType = 1) {
    std::string chances;
    for (const std::string& key : readyKinds) {
        chances += (chances.empty() ? "" : ",") + std::string("{\"Key\": \"") + key + "\", \"P\": 50}";
    }
    return "{\"ObjChance\": [" + chances +
           "], \"bubble\": [], \"sub\": [], \"tile\": [], \"Star\": {\"star1\": 1, \"star2\": 2, \"star3\": "
           "3},"
           " \"LevelType\": {\"Type\": " +
           std::to_string(goalType) + ", \"Number\": 5, \"Key\": \"red\"}, \"BallNumber\": 20}";
}

// A running scene with a board of level 1 on a 720 x 1280 screen, the shipped tables and shape
// files, a recording HUD and a seeded random source. Bubbles are put into the grid by the test.
class BoardTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        useSearchPaths({folder_, datatest::shippedDir(), BUBBLE_GENERATED_DIR "/"});
        srand48(20261223);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(720, 1280);
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileFromText(armatureText(), "",
                                                                                        "board.ExportJson"));
        BumperQiuCSVData::SharedBubbleDate()->initData();
        UpBumperQiuCSV::SharedUpDate()->initData();
        DownBumperQiuCSV::SharedDownDate()->initData();
        write("EmigratedLeve/Level_1.json", levelText({"red", "blue"}));
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
        director->mainLoop(0);
        makeBoard();
    }

    void TearDown() override {
        EXPECT_FALSE(logged("misuse:")) << "the board used the engine wrongly";
        DataTest::TearDown();
    }

    void makeBoard() {
        auto world = std::make_unique<b2World>(b2Vec2(0, -15));
        world->SetContinuousPhysics(true);
        board_ = ExhibitionMapLayer::create(1, scene_, std::move(world));
        ASSERT_NE(board_, nullptr);
        board_->setHud(&hud_);
        // Bubbles are placed by hand here: the scroller must not move the grid under them.
        board_->getScroller()->setIsHeld(true);
        scene_->addChild(board_);
    }

    // The board built again in a 960 x 1280 window, where the side bars frame the playfield.
    void remakeBoardWithSideBars() {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(960, 1280);
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
        GlobalData::sharedGlobalData()->haveSideBar = true;
        board_->removeFromParent();
        makeBoard();
    }

    // One game frame: the board's step, then the engine's (timers, actions, animations).
    void frame(float dt = 1.0f / 60) {
        board_->update(dt);
        engine::Director::getInstance()->mainLoop(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }

    // A level bubble of `key` fixed in the cell, as the level build does it.
    Shoot* placeBubble(const std::string& key, int row, int col, int gemLayout = 0, int gemColour = 1,
                       const std::string& cover = "N") {
        LEVELDATA entry;
        entry.key = key;
        entry.x = row;
        entry.y = col;
        entry.I = gemLayout;
        entry.C = gemColour;
        entry.F = cover;
        Shoot* bubble = Shoot::create(entry, board_);
        bubble->initBody(board_->getWorld(), board_->getAnchorBody(), RowCol(row, col), true, 2);
        board_->getBubbleContainer()->addChild(bubble, ExhibitionMapLayer::kContainerZ);
        EXPECT_TRUE(board_->placeBubble(row, col, bubble));
        bubble->setRowColIndex(row, col);
        board_->addBubbleToList(bubble);
        return bubble;
    }

    // A flying shot of `key` at a layer position, moving with `velocity` (m/s), held at 50 m/s.
    Shoot* launchShot(const std::string& key, engine::Vec2 at, b2Vec2 velocity) {
        Shoot* shot = Shoot::create(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(key), board_);
        shot->initBody(board_->getWorld(), board_->getSecondAnchorBody(), RowCol(-1, -1), false, 1);
        board_->addChild(shot, ExhibitionMapLayer::kReadyZ);
        shot->removeJoint();
        shot->GetBody()->SetTransform(b2Vec2(at.x / 32, at.y / 32), 0);
        shot->getSprite()->setPosition(at);
        shot->playMoving();
        shot->GetBody()->SetLinearVelocity(velocity);
        shot->setIsShootBubble(true);
        return shot;
    }

    static std::string movementOf(const Shoot* bubble) {
        return bubble->getSprite()->getAnimation()->getCurrentMovementID();
    }

    engine::Scene* scene_ = nullptr;
    ExhibitionMapLayer* board_ = nullptr;
    RecordingHud hud_;
};

}  // namespace boardtest
