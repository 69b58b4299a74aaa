#include <gtest/gtest.h>

#include "data/GlobalData.h"
#include "data/UserData.h"
#include "tests/hud/HudSceneTestSupport.h"

namespace {

using hudscene::HudSceneTest;

// Whole levels played through injected touches only: aim straight up and let go.
class WholeLevelTest : public HudSceneTest {
protected:
    void SetUp() override {
        HudSceneTest::SetUp();
        recordHostMethod(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I", 0);
        GlobalData::sharedGlobalData();  // the first run's seeding happens before the level
        store()->setIntegerForKey("HAVE_RATE_LEVEL", 1000);
        store()->setBoolForKey("HAVE_RATE", true);
    }

    void shootStraightUp() {
        ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 900));
        const engine::Vec2 aim(launchPoint().x, 1000);
        press(aim);
        step();
        release(aim);
        step();
    }

    bool ended() const {
        return hud()->getChildByTag(GameTags::kResultDialog) ||
               hud()->getChildByTag(GameTags::kReviveOrRateDialog);
    }
};

TEST_F(WholeLevelTest, ASmallLevelPlayedToAWin) {
    // Level 3 of the fixtures (a copy of 203, standing in for the shipped level 3 so that the
    // win unlocks level 4): five red over the launcher; one shot; goal 3 red; stars 10, 20, 100000.
    constexpr int kLevel = 3;
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(kLevel);
    openLevel(kLevel);
    shootStraightUp();
    ASSERT_TRUE(stepUntil([this] { return ended(); }, 3000));

    EXPECT_EQ(childNamed(GameTags::kResultDialog), "result");
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
    const int score = hud()->getScore();
    // The shot's red group, then the rest of the top row that the completion sequence pops; with
    // no shot left nothing is thrown into the bottom field.
    EXPECT_EQ(score, 70);
    EXPECT_EQ(hud()->getStarNum(), 2);
    EXPECT_EQ(user->GetLevelScore(kLevel), score);
    EXPECT_EQ(user->GetLevelHighScore(kLevel), score);
    EXPECT_EQ(user->GetLevelStarNum(kLevel), 2);
    EXPECT_EQ(user->GetUnlockLevel(), kLevel + 1);
    int gained = 0, stars = 0;
    GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(&gained, &stars);
    EXPECT_EQ(gained, score);
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(analyticsCalls(), (std::vector<std::string>{"startLevel"}));
}

TEST_F(WholeLevelTest, ASmallLevelPlayedToALoss) {
    constexpr int kLevel = 204;  // one shot; the goal's red is not on the board
    UserData* user = UserData::sharedUserData();
    openLevel(kLevel);
    shootStraightUp();
    ASSERT_TRUE(stepUntil([this] { return ended(); }, 3000));

    EXPECT_EQ(childNamed(GameTags::kReviveOrRateDialog), "revive");
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_EQ(hud()->getLaveBubbleNum(), 0);
    // The shot joins the blue row: twelve pops at 5. The score earns its stars, but a missed goal
    // saves nothing.
    EXPECT_EQ(hud()->getScore(), 60);
    EXPECT_EQ(hud()->getStarNum(), 3);
    EXPECT_EQ(user->GetLevelScore(kLevel), 0);
    EXPECT_EQ(user->GetLevelStarNum(kLevel), 0);
    EXPECT_EQ(store()->getIntegerForKey("GAME_RESURRECTION"), 1);
    EXPECT_EQ(analyticsCalls(), (std::vector<std::string>{"startLevel"}));
}

}  // namespace
