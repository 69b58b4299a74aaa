// The result line of a replay or a bot's run reads the HUD: a level played to a win and one
// played to a loss, each through one touch.
#include "core/LevelRunReport.h"

#include <gtest/gtest.h>

#include "data/GlobalData.h"
#include "data/UserData.h"
#include "tests/hud/HudSceneTestSupport.h"

namespace {

class LevelRunReportTest : public hudscene::HudSceneTest {
protected:
    void SetUp() override {
        HudSceneTest::SetUp();
        recordHostMethod(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I", 0);
        GlobalData::sharedGlobalData();
        store()->setIntegerForKey("HAVE_RATE_LEVEL", 1000);
        store()->setBoolForKey("HAVE_RATE", true);
    }
};

TEST_F(LevelRunReportTest, WinAndLossAsTheHudCountsThem) {
    struct Case {
        int level;
        bool won, goalMet;
        int score, stars, shotsLeft;
    };
    // The fixtures: level 3 wins with one shot straight up (70 points, two stars), level 204 is
    // lost with it (its goal's kind is not on the board) though the score earns three stars, and
    // level 205 (level 3 with "star1" at 100) meets its goal below one star, which is a loss.
    for (const Case& c : {Case{3, true, true, 70, 2, 0}, Case{204, false, false, 60, 3, 0},
                          Case{205, false, true, 70, 0, 0}}) {
        UserData::sharedUserData()->SetUnlockLevel(c.level);
        openLevel(c.level);
        LevelRunResult before = LevelRunReport::ofRunningLevel();
        EXPECT_TRUE(before.inLevel);
        EXPECT_FALSE(before.ended);
        EXPECT_EQ(before.shotsUsed, 0);
        ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 900));
        const engine::Vec2 aim(launchPoint().x, 1000);
        press(aim);
        step();
        release(aim);
        ASSERT_TRUE(stepUntil([] { return LevelRunReport::ofRunningLevel().ended; }, 3000)) << c.level;

        const LevelRunResult result = LevelRunReport::ofRunningLevel();
        EXPECT_EQ(result.level, c.level);
        EXPECT_EQ(result.won, c.won) << c.level;
        EXPECT_EQ(result.goalMet, c.goalMet) << c.level;
        EXPECT_EQ(result.score, c.score) << c.level;
        EXPECT_EQ(result.stars, c.stars) << c.level;
        EXPECT_EQ(result.shotsUsed, 1) << c.level;
        EXPECT_EQ(result.shotsLeft, c.shotsLeft) << c.level;
        EXPECT_NE(result.hash, before.hash);
        const std::string json = result.toJson(7, "", 120);
        EXPECT_EQ(json.substr(0, json.find(", \"hash\"")),
                  "{\"level\": " + std::to_string(c.level) +
                      ", \"seed\": 7, \"skill\": null, \"won\": " + (c.won ? "true" : "false") +
                      ", \"ended\": true, \"goal_met\": " + (c.goalMet ? "true" : "false") +
                      ", \"score\": " + std::to_string(c.score) +
                      ", \"stars\": " + std::to_string(c.stars) + ", \"shots_used\": 1, \"shots_left\": 0, " +
                      "\"frames\": 120");
        engine::Director::destroyInstance();
    }
}

}  // namespace
