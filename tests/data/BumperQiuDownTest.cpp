/*
 * Puts a lower piece into a running scene and checks which movement its armature plays as frames
 * go by. The fixture writes a table of two rows, loads it, registers a small armature from text
 * and starts a scene; makePiece then looks a row up by key, and step drives the director at 60
 * frames a second. The table must be on disk before it is loaded, and both it and the armature
 * must be in place before a piece is made.
 */
#include "bottom/BumperQiuDown.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// A star piece whose hit lasts 6 frames at 60 frames a second.
const char* const kStarArmature = R"({"version": 1, "frameRate": 60, "pictures": {},
  "armatures": [{"name": "vfx_star", "bones": [{"name": "body", "displays": [{"empty": true}]}],
    "movements": [{"name": "vfx_star_Static", "duration": 30, "loop": true, "tracks": []},
                  {"name": "vfx_star_Hit", "duration": 6, "loop": false, "tracks": []}]}]})";

class BumperQiuDownTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The "ghost" row names an armature that nothing defines, for the test of a piece with
        // nothing to show.
        write("FolderCSV/QiuDown.csv",
              "key,name,armature,n3,n4,n5,file,count,unused\n"
              "star,Star,vfx_star,,,,vfx_effect/vfx_star/vfx_star.ExportJson,0,0\n"
              "ghost,Ghost,vfx_none,,,,x.ExportJson,0,0\n");
        DownBumperQiuCSV::SharedDownDate()->initData();
        // Registered from text, so the armature file named in the "star" row does not have to
        // exist.
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileFromText(kStarArmature, "",
                                                                                        "star.ExportJson"));
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        step(1);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    // Gives back null when no piece could be created, and then adds nothing to the scene; the
    // tests assert on the result before using it.
    BumperQiuDown* makePiece(const std::string& key) {
        DOWNDATA entry;
        entry.key = key;
        entry.x = 4;
        entry.y = 2;
        BumperQiuDown* piece = BumperQiuDown::create(entry, nullptr);
        if (piece) {
            scene_->addChild(piece, 800);
        }
        return piece;
    }
    // Needs an armature that has its data, so it is used for the "star" piece only.
    static std::string movement(BumperQiuDown* piece) {
        return piece->getArmature()->getAnimation()->getCurrentMovementID();
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(BumperQiuDownTest, ShowsItsRowsArmatureIdlingAtZOrderTwo) {
    BumperQiuDown* piece = makePiece("star");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getRowData().armName, "vfx_star");
    ASSERT_NE(piece->getArmature(), nullptr);
    EXPECT_EQ(piece->getChildByTag(BumperQiuDown::kArmatureTag), piece->getArmature());
    EXPECT_EQ(piece->getArmature()->getZOrder(), 2);
    // The idle movement is 30 frames long, so 40 frames carry it past its end once; a movement
    // that did not loop would have stopped.
    step(40);  // the idle loop keeps going
    EXPECT_EQ(movement(piece), "vfx_star_Static");
    EXPECT_TRUE(piece->getArmature()->getAnimation()->isPlaying());
    piece->setRowColIndex(4, 2);
    EXPECT_EQ(piece->getRowIndex(), 4);
    EXPECT_EQ(piece->getColIndex(), 2);
}

TEST_F(BumperQiuDownTest, HitPlaysOnceThenIdlesAndCanBeReplayed) {
    BumperQiuDown* piece = makePiece("star");
    ASSERT_NE(piece, nullptr);
    step(2);
    // The hit lasts 6 frames. After 2 it is still playing, and after 12 it has ended and the idle
    // movement is back. The second round shows that a finished hit can start again.
    for (int hit = 0; hit < 2; ++hit) {
        piece->playHit();
        step(2);
        EXPECT_EQ(movement(piece), "vfx_star_Hit") << "hit " << hit;
        step(10);
        EXPECT_EQ(movement(piece), "vfx_star_Static") << "hit " << hit;
        EXPECT_TRUE(piece->getArmature()->getAnimation()->isPlaying());
    }
}

TEST_F(BumperQiuDownTest, UnknownArmatureGivesAPieceThatShowsNothing) {
    BumperQiuDown* piece = makePiece("ghost");
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->getArmature(), nullptr);
    // The armature object exists even so; only its data is null, so code that reaches through the
    // armature to its data has to check for that.
    EXPECT_EQ(piece->getArmature()->getArmatureData(), nullptr);
    piece->playHit();  // nothing to play, nothing breaks
    step(10);
    EXPECT_TRUE(logged("vfx_none"));
}

}  // namespace
