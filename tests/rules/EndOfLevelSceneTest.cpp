// The end of a level on small boards: the wait for a board at rest after the last shot, the
// completion sequence with its bonus throw, and whole levels played through touches only.
#include <vector>

#include "tests/rules/RulesSceneTestSupport.h"

namespace {

using rulestest::RulesSceneTest;

class EndOfLevelSceneTest : public RulesSceneTest {
protected:
    bool poppingBubbleShown() const {
        for (const engine::Node* child : board_->getBubbleContainer()->getChildren()) {
            if (child->getTag() == Shoot::kPoppingTag) {
                return true;
            }
        }
        return false;
    }

    bool bubbleBodyLeft() const {
        for (b2Body* body = board_->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            if (TouchListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer))) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(EndOfLevelSceneTest, GameOverWaitsForThePopAnimations) {
    openRulesLevel(202, 1);
    shootAt(RowCol(12, 5));  // the last shot clears five
    unsigned lastPopShown = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            if (poppingBubbleShown()) {
                lastPopShown = frameNow();
            }
            return hud_.count("gameOver") > 0;
        },
        600));

    ASSERT_GT(lastPopShown, 0u) << "the pops were seen running";
    EXPECT_GT(hud_.callsOf("gameOver")[0].frame, lastPopShown);
    EXPECT_FALSE(poppingBubbleShown());
    EXPECT_EQ(hud_.count("gameOver"), 1);
    step(120);
    EXPECT_EQ(hud_.count("gameOver"), 1) << "the check stops once it has ended the level";
}

// Without a collector to catch them, the bubbles the last shot cuts loose come to rest on the
// floor; the end check waits for them a bounded time, then takes them off without points.
TEST_F(EndOfLevelSceneTest, BubblesRestingOutsideACollectorDoNotHoldTheEndForever) {
    openRulesLevel(203, 1);
    std::vector<engine::RefPtr<Shoot>> blues;
    for (const RowCol& cell : {RowCol(11, 3), RowCol(12, 3), RowCol(11, 6), RowCol(12, 7)}) {
        blues.emplace_back(at(cell.row, cell.col));
    }

    shootAt(RowCol(12, 5));
    ASSERT_TRUE(stepUntil([this] { return hud_.count("gameOver") > 0; }, 60 * 20));

    for (const auto& blue : blues) {
        EXPECT_EQ(blue->getParent(), nullptr);
        EXPECT_EQ(blue->GetBody(), nullptr);
    }
    EXPECT_EQ(hud_.valuesOf("addScore"), (std::vector<int>{5, 5, 5})) << "only the popped group scores";
}

TEST_F(EndOfLevelSceneTest, CompletionThrowsEachShotLeftATenthOfASecondApart) {
    openRulesLevel(202, 7);
    const int standing = gridCount();
    ASSERT_GT(standing, 11);

    rules_->completiong();
    const unsigned started = frameNow();

    EXPECT_TRUE(board_->getIsFinished());
    EXPECT_EQ(gridCount(), 0) << "row 0 pops and everything else is released";
    EXPECT_FLOAT_EQ(board_->getWorld()->GetGravity().y, -25.0f);
    EXPECT_EQ(hud_.count("musicComplete"), 1);
    EXPECT_EQ(hud_.count("musicFireEndBubbleSpark"), 1);
    EXPECT_EQ(ready()->getCurrentBubble(), nullptr);

    ASSERT_TRUE(stepUntil([this] { return hud_.count("gameOver") > 0; }, 60 * 30));

    const std::vector<rulestest::HudCall> throws = hud_.callsOf("musicShotLaveBubble");
    ASSERT_EQ(throws.size(), 7u);
    EXPECT_EQ(hud_.shotsLeft, 0);
    EXPECT_EQ(hud_.valuesOf("reduceBubble"), std::vector<int>(7, 1));
    // The first 0.2 s after the sequence plus one interval, then one every 0.1 s.
    EXPECT_NEAR(static_cast<float>(throws[0].frame - started) / 60.0f, 0.3f, 1.5f / 60);
    for (size_t k = 1; k < throws.size(); ++k) {
        EXPECT_NEAR(static_cast<float>(throws[k].frame - throws[k - 1].frame) / 60.0f, 0.1f, 1.5f / 60) << k;
    }
    EXPECT_GT(hud_.callsOf("gameOver")[0].frame, throws.back().frame);
    EXPECT_FALSE(bubbleBodyLeft()) << "every thrown and falling bubble has left the board";
    EXPECT_EQ(rules_->getChildByTag(DisappearLogic::kGlowTag), nullptr);

    rules_->completiong();
    step(60);
    EXPECT_EQ(hud_.count("musicComplete"), 1) << "a second goal report changes nothing";
    EXPECT_EQ(hud_.count("gameOver"), 1);
}

TEST_F(EndOfLevelSceneTest, CompletionWithNoShotLeftEndsOnceTheBoardIsAtRest) {
    openRulesLevel(201, 0);

    rules_->completiong();
    step(12);  // 0.2 s: the throw starts and shows its glow
    ASSERT_NE(rules_->getChildByTag(DisappearLogic::kGlowTag), nullptr);
    step(7);  // its first run finds no shot left

    EXPECT_EQ(rules_->getChildByTag(DisappearLogic::kGlowTag), nullptr);
    EXPECT_EQ(hud_.count("musicShotLaveBubble"), 0);
    ASSERT_TRUE(stepUntil([this] { return hud_.count("gameOver") > 0; }, 60 * 20));
    EXPECT_FALSE(bubbleBodyLeft());
}

TEST_F(EndOfLevelSceneTest, CompletionWaitsForAShotInFlight) {
    openRulesLevel(202, 7);
    ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 1200));
    Shoot* shot = fireAt(RowCol(12, 5));
    engine::RefPtr<Shoot> keep(shot);
    ASSERT_TRUE(shot->getIsMoving() && !shot->getIsRemoving());

    rules_->completiong();

    EXPECT_FALSE(board_->getIsFinished()) << "the shot in flight is popped first";
    EXPECT_TRUE(shot->getIsWaitRemove() || shot->getIsRemoving());
    step(20);
    EXPECT_FALSE(board_->getIsFinished());
    step(20);
    EXPECT_TRUE(board_->getIsFinished()) << "and the sequence runs half a second later";
    EXPECT_EQ(hud_.count("musicComplete"), 1);
}

// A whole level played through touches: one shot clears the three red bubbles, the goal is
// reached, the completion sequence clears the board and throws the four shots left.
TEST_F(EndOfLevelSceneTest, AWholeLevelToAClearedBoard) {
    openRulesLevel(214);
    EXPECT_EQ(hud_.shotsLeft, 5);

    shootAt(RowCol(1, 1));
    ASSERT_TRUE(stepUntil([this] { return hud_.goalReached(); }, 120)) << "three red bubbles popped";
    rules_->completiong();  // what the HUD does when the goal icons have arrived
    ASSERT_TRUE(stepUntil([this] { return hud_.count("gameOver") > 0; }, 60 * 30));

    EXPECT_EQ(gridCount(), 0);
    EXPECT_TRUE(board_->getBubbleList().empty());
    EXPECT_EQ(rules_->getComboCount(), 1);
    EXPECT_EQ(hud_.valuesOf("gameComb"), std::vector<int>{1});
    EXPECT_EQ(hud_.count("musicShotLaveBubble"), 4);
    EXPECT_EQ(hud_.valuesOf("reduceBubble"), std::vector<int>(5, 1));
    EXPECT_EQ(hud_.shotsLeft, 0);
    EXPECT_EQ(hud_.count("gameOver"), 1);
}

// A whole level that runs out of shots: two red shots under a blue row, two misses.
TEST_F(EndOfLevelSceneTest, AWholeLevelOutOfShots) {
    openRulesLevel(215);
    EXPECT_EQ(hud_.shotsLeft, 2);

    shootAt(RowCol(1, 4));
    shootAt(RowCol(1, 5));
    ASSERT_TRUE(stepUntil([this] { return hud_.count("gameOver") > 0; }, 60 * 10));

    EXPECT_EQ(gridCount(), 13);
    EXPECT_EQ(keyAt(1, 4), "red");
    EXPECT_EQ(keyAt(1, 5), "red");
    EXPECT_EQ(rules_->getComboCount(), 0);
    EXPECT_EQ(hud_.valuesOf("gameComb"), (std::vector<int>{0, 0}));
    EXPECT_EQ(hud_.count("musicShotNotRemove"), 2);
    EXPECT_EQ(hud_.count("musicComplete"), 0);
    EXPECT_EQ(hud_.count("gameOver"), 1);
    EXPECT_TRUE(logged("GameOverUpdate11 ..."));
}

}  // namespace
