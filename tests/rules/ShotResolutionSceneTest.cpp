// What one landed shot does on small boards: its group of three or more pops in search order,
// a smaller group is a miss, and what hung only from the popping bubbles falls at once.
#include <vector>

#include "tests/rules/RulesSceneTestSupport.h"

namespace {

using rulestest::RulesSceneTest;

// Adds nothing to the shared fixture but a suite name. GoogleTest builds a new fixture object for
// each test, so the HUD's and the bottom field's counts start from zero.
class ShotResolutionSceneTest : public RulesSceneTest {};

TEST_F(ShotResolutionSceneTest, AGroupOfTwoIsAMiss) {
    openRulesLevel(201);
    // Taken before the shot, so a count of exactly one more afterwards shows that the shot was
    // fixed and nothing popped or fell.
    const int before = gridCount();

    shootAt(RowCol(12, 5));

    ASSERT_EQ(keyAt(12, 5), "red") << "the shot stays in its landing cell";
    EXPECT_EQ(keyAt(11, 5), "red");
    EXPECT_EQ(gridCount(), before + 1);
    EXPECT_EQ(rules_->getComboCount(), 0);
    // A miss is still reported to the HUD, as a combo of 0, so the list holds one entry and is not
    // empty.
    EXPECT_EQ(hud_.valuesOf("gameComb"), std::vector<int>{0});
    EXPECT_EQ(hud_.count("musicShotNotRemove"), 1);
    EXPECT_EQ(field_.deleted, 1);
    EXPECT_EQ(field_.added, 0);
}

TEST_F(ShotResolutionSceneTest, AShotFixedOntoALowerPieceCoversItAgain) {
    // Both levels get the same shot into the same cell; only 220 must report popStarNumber, and
    // only once.
    for (int level : {201, 220}) {
        openRulesLevel(level);

        shootAt(RowCol(12, 5));

        ASSERT_EQ(keyAt(12, 5), "red") << level;
        EXPECT_EQ(hud_.count("popStarNumber"), level == 220 ? 1 : 0) << level;
        engine::Director::destroyInstance();
        // The recorded calls must not carry over into the next level's counts. Assigning in place
        // keeps the address of hud_, which openRulesLevel hands to the board.
        hud_ = rulestest::RulesHud();
    }
}

TEST_F(ShotResolutionSceneTest, OneShotJoiningTwoPairsClearsAllFive) {
    openRulesLevel(202);

    shootAt(RowCol(12, 5));

    for (const RowCol& cell : {RowCol(12, 5), RowCol(12, 4), RowCol(12, 6), RowCol(11, 3), RowCol(11, 6)}) {
        EXPECT_EQ(at(cell.row, cell.col), nullptr) << cell.row << "," << cell.col;
    }
    EXPECT_EQ(keyAt(11, 4), "green");
    EXPECT_EQ(keyAt(11, 5), "green");
    // The combo counts clearing shots, not bubbles or pairs: five bubbles gone still add only 1.
    EXPECT_EQ(rules_->getComboCount(), 1);
    EXPECT_EQ(hud_.valuesOf("gameComb"), std::vector<int>{1});
    EXPECT_EQ(hud_.count("musicShotNotRemove"), 0);
    EXPECT_EQ(field_.added, 1);
}

TEST_F(ShotResolutionSceneTest, AGroupPopsInSearchOrderSevenHundredthsOfASecondApart) {
    openRulesLevel(202);
    // Collected before the shot, because at() finds nothing in these cells once the group has
    // popped. The RefPtrs keep the bubbles alive so that their indexes can still be read.
    std::vector<engine::RefPtr<Shoot>> pair;
    for (const RowCol& cell : {RowCol(12, 4), RowCol(12, 6), RowCol(11, 3), RowCol(11, 6)}) {
        pair.emplace_back(at(cell.row, cell.col));
    }

    shootAt(RowCol(12, 5));
    // shootAt returns in the frame the shot was resolved, so this is time zero for the pop delays
    // below.
    const unsigned resolved = frameNow();
    stepUntil([this] { return hud_.count("addScore") == 5; }, 120);

    // The search runs from the shot through its neighbours in grid order.
    EXPECT_EQ(pair[0]->getIRemoveIndex(), 2);
    EXPECT_EQ(pair[1]->getIRemoveIndex(), 3);
    EXPECT_EQ(pair[2]->getIRemoveIndex(), 4);
    EXPECT_EQ(pair[3]->getIRemoveIndex(), 5);
    const std::vector<rulestest::HudCall> scores = hud_.callsOf("addScore");
    ASSERT_EQ(scores.size(), 5u);
    for (size_t k = 0; k < scores.size(); ++k) {
        EXPECT_EQ(scores[k].value, 5);
        EXPECT_EQ(scores[k].bubble->getIRemoveIndex(), static_cast<int>(k + 1));
        // Index k pops k x 0.07 s after the shot was resolved: frames of 1/60 s.
        const float popAt = static_cast<float>(scores[k].frame - resolved) / 60.0f;
        // The tolerance is one frame, plus a little for float rounding. The first pop is due after
        // 0.07 s, or 4.2 frames, so frame 4 or 5 passes; the fifth is due after 0.35 s, or 21
        // frames, so 20 to 22 pass.
        EXPECT_NEAR(popAt, 0.07f * static_cast<float>(k + 1), 1.0f / 60 + 1e-4f) << "index " << k + 1;
    }
}

// Each clearing shot adds one to the combo count, a miss sets it back to 0.
TEST_F(ShotResolutionSceneTest, TheComboCountGrowsWithClearingShotsAndAMissResetsIt) {
    openRulesLevel(219);

    // The second and third shots share a cell: the second pops with its group, which leaves the
    // cell free for the third to land in.
    const RowCol shots[] = {RowCol(12, 2), RowCol(12, 5), RowCol(12, 5), RowCol(12, 8)};
    std::vector<int> combos;
    for (const RowCol& cell : shots) {
        shootAt(cell);
        combos.push_back(rules_->getComboCount());
    }

    EXPECT_EQ(combos, (std::vector<int>{1, 2, 0, 1})) << "the third shot finds the pair under column 5 gone";
    // Equal lists mean the HUD hears of the combo exactly once per shot, misses included.
    EXPECT_EQ(hud_.valuesOf("gameComb"), combos);
    EXPECT_EQ(field_.added, 3);
    EXPECT_EQ(field_.deleted, 1);
}

TEST_F(ShotResolutionSceneTest, AClusterHangingThroughThePoppingBubblesFallsInTheSameFrame) {
    openRulesLevel(203);
    std::vector<engine::RefPtr<Shoot>> blues;
    for (const RowCol& cell : {RowCol(11, 3), RowCol(12, 3), RowCol(11, 6), RowCol(12, 7)}) {
        blues.emplace_back(at(cell.row, cell.col));
    }
    engine::RefPtr<Shoot> red(at(11, 4));

    fireAt(RowCol(12, 5));
    // Stops in the first frame that sees the red bubble waiting for removal, so the checks below
    // allow the blue ones no extra frame to start falling.
    ASSERT_TRUE(stepUntil([&red] { return red->getIsWaitRemove(); }, 240)) << "the group is cleared";

    for (const auto& blue : blues) {
        EXPECT_TRUE(blue->getIsfall()) << blue->getRowIndex() << "," << blue->getColumnIndex();
        EXPECT_EQ(at(blue->getRowIndex(), blue->getColumnIndex()), nullptr);
    }
    EXPECT_EQ(keyAt(10, 5), "green") << "the chain still hangs from row 0";
}

}  // namespace

namespace {

using rulestest::RulesSceneTest;

class NeighbourRulesSceneTest : public RulesSceneTest {};

TEST_F(NeighbourRulesSceneTest, AFixedShotUncoversItsNeighboursAndAPoppingBubbleTakesStonesAlong) {
    openRulesLevel(216);
    engine::RefPtr<Shoot> covered(at(11, 4));
    engine::RefPtr<Shoot> stone(at(11, 6));
    // Without this precondition the later check for false would also pass on a bubble that was
    // never covered.
    ASSERT_TRUE(covered->getIsFunction());

    shootAt(RowCol(12, 5));
    // The result is not asserted: on a timeout after 60 frames the expectations below fail
    // instead.
    stepUntil([this] { return hud_.count("musicRockRemove") > 0 && hud_.count("addScore") == 3; }, 60);

    EXPECT_FALSE(covered->getIsFunction()) << "the cover is gone";
    // Compares the pointer, so another bubble in the same cell would not pass.
    EXPECT_EQ(at(11, 4), covered.get()) << "the covered bubble stays";
    EXPECT_EQ(at(11, 6), nullptr) << "the stone pops with its red neighbours";
    EXPECT_EQ(hud_.count("musicRockRemove"), 1);
    EXPECT_EQ(hud_.valuesOf("addScore"), (std::vector<int>{5, 5, 5})) << "a stone scores nothing";
    EXPECT_EQ(keyAt(10, 7), "green") << "the stone's own chain stays";
}

TEST_F(NeighbourRulesSceneTest, AShotPassesThroughAnAirBubbleAndPopsIt) {
    openRulesLevel(217);
    // Held from before the shot, since the same cell later contains the shot itself.
    engine::RefPtr<Shoot> air(at(12, 5));

    shootAt(RowCol(12, 5));  // straight up through it
    stepUntil([this] { return hud_.count("addScore") > 0; }, 60);

    EXPECT_TRUE(air->getIsRemoving());
    // A single entry also shows that the shot popped no group of its own on landing.
    EXPECT_EQ(hud_.valuesOf("addScore"), std::vector<int>{20});
    EXPECT_EQ(keyAt(12, 5), "red") << "the shot flew on and landed where the air bubble was";
}

TEST_F(NeighbourRulesSceneTest, AShotIntoALightningBubblePopsItsRowAndItself) {
    openRulesLevel(218);
    const int before = gridCount();

    shootAt(RowCol(12, 5));

    // Covers all columns from 0 to 10, including column 5, where the shot was aimed.
    for (int col = 0; col < 11; ++col) {
        EXPECT_EQ(at(12, col), nullptr) << col;
    }
    // Three bubbles leave and none is added; a shot that stayed in the grid would make it before -
    // 2.
    EXPECT_EQ(gridCount(), before - 3) << "the shot is not fixed";
    EXPECT_EQ(keyAt(11, 4), "green");
}

}  // namespace
