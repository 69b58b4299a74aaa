/*
 * Checks the bookkeeping of one level, from score, stars and shots to the goal and the decision
 * how the level ends, without a scene or any HUD. A test starts a LevelProgress through
 * progressOf, feeds it the events a level would (pops, icon launches, icon arrivals, shots) and
 * reads the answers and counters. The goal is followed by three separate counts: objects popped,
 * icons launched and progress shown. gameOver weighs them against each other, so the order and
 * number of the events fed in decide which ending comes out.
 */
#include "hud/LevelProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ending = LevelProgress::Ending;
using GoalStep = LevelProgress::GoalStep;

// The thresholds are reached at exactly these scores: 99 gives no star and 100 gives the first.
// The progress bar test repeats the three numbers as literals for the static function.
constexpr int kStar1 = 100;
constexpr int kStar2 = 200;
constexpr int kStar3 = 300;

// Starts the level first and then adds the score through addBigScore, which no combo multiplies,
// so the level holds exactly `score` points.
LevelProgress progressOf(int goalType, int goalNumber, int shots, int score = 0) {
    LevelProgress progress;
    progress.start(goalType, goalNumber, kStar1, kStar2, kStar3, shots);
    progress.addBigScore(score);
    return progress;
}

TEST(LevelProgressTest, PopPointsAreMultipliedByTheComboOnlyAboveZero) {
    const struct {
        int combo;
        int points;
        int paid;
    } kCases[] = {{0, 5, 5}, {1, 5, 5}, {3, 5, 15}, {3, 300, 900}, {-1, 20, 20}};
    // addScore returns what it really paid: 5 points at combo 3 pay 15, while combos of 0 and -1
    // pay the points single instead of nothing or a negative sum.
    for (const auto& c : kCases) {
        LevelProgress progress = progressOf(LevelProgress::kPopKind, 10, 20);
        progress.setComboMultiplier(c.combo);
        EXPECT_EQ(progress.addScore(c.points), c.paid) << c.combo;
        progress.addBigScore(1000);  // never multiplied
        EXPECT_EQ(progress.getScore(), c.paid + 1000) << c.combo;
    }
}

TEST(LevelProgressTest, StarsByScoreAgainstTheThresholds) {
    const struct {
        int score;
        int stars;
    } kCases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {5000, 3}};
    for (const auto& c : kCases)
        EXPECT_EQ(progressOf(LevelProgress::kPopKind, 10, 20, c.score).getStarNum(), c.stars) << c.score;
}

TEST(LevelProgressTest, ProgressBarRunsAThirdPerStar) {
    const struct {
        int score;
        int percent;
    } kCases[] = {{-5, 0},   {0, 0},    {50, 16},   {100, 33}, {150, 49},
                  {200, 66}, {250, 82}, {300, 100}, {900, 100}};
    // Each star's stretch is worth 33 percent and fractions are cut: 150 is 33 + 16.5, shown as
    // 49, and 250 is 66 + 16.5, shown as 82. The third threshold gives a full 100 rather than 99;
    // scores beyond it stay there and negative ones stay at 0.
    for (const auto& c : kCases) {
        EXPECT_EQ(LevelProgress::progressPercent(c.score, 100, 200, 300), c.percent) << c.score;
        EXPECT_EQ(progressOf(LevelProgress::kPopKind, 10, 20, c.score).progressPercent(), c.percent) << c.score;
    }
}

TEST(LevelProgressTest, ScoreStyleIsTheFirstThresholdAtLeastThePointsElseTheLast) {
    std::vector<SCOREPARAM> styles(3);
    styles[0].socre = 10;
    styles[1].socre = 50;
    styles[2].socre = 100;
    const struct {
        int points;
        int style;
    } kCases[] = {{5, 0}, {10, 0}, {30, 1}, {50, 1}, {100, 2}, {500, 2}};
    // 30 points pass over the record of 10 and take the one of 50, while exactly 10 still takes
    // the first. The result points into the caller's list, so it is good only as long as that list
    // is.
    for (const auto& c : kCases)
        EXPECT_EQ(LevelProgress::chooseScoreStyle(styles, c.points), &styles[c.style]) << c.points;
    EXPECT_EQ(LevelProgress::chooseScoreStyle({}, 30), nullptr);
}

// Unlike the score style there is no fallback to the last record: 12 shots lie above both numbers
// and give null. The list is read in order, so 3 shots take the record of 5 although 10 is above 3
// as well.
TEST(LevelProgressTest, ShotCounterTintIsTheFirstRecordAboveTheShotsLeft) {
    std::vector<LAVEBUBBLECOLOR> tints(2);
    tints[0].num = 5;
    tints[1].num = 10;
    EXPECT_EQ(LevelProgress::chooseShotTint(tints, 7), &tints[1]);
    EXPECT_EQ(LevelProgress::chooseShotTint(tints, 3), &tints[0]);
    EXPECT_EQ(LevelProgress::chooseShotTint(tints, 12), nullptr);
    EXPECT_EQ(LevelProgress::chooseShotTint({}, 3), nullptr);
}

// Stars start at most two a frame: star 3, then star 2 or else star 1; a skipped star 1 starts in
// the next frame.
TEST(LevelProgressTest, StarsStartOnceEachAndAtMostTwoAFrame) {
    const struct {
        int score;
        std::vector<int> firstFrame;
        std::vector<int> secondFrame;
    } kCases[] = {
        {50, {}, {}},
        {100, {1}, {}},
        {250, {2}, {1}},
        {300, {3, 2}, {1}},
    };
    for (const auto& c : kCases) {
        // A call to starsToStart counts as one frame and marks what it returns as started, so the
        // three calls below differ. With 300 points they give 3 and 2, then the skipped 1, then
        // nothing.
        LevelProgress progress = progressOf(LevelProgress::kPopKind, 10, 20, c.score);
        EXPECT_EQ(progress.starsToStart(), c.firstFrame) << c.score;
        EXPECT_EQ(progress.starsToStart(), c.secondFrame) << c.score;
        EXPECT_TRUE(progress.starsToStart().empty()) << c.score;
    }
}

TEST(LevelProgressTest, PoppedGoalObjectsSetIsWinAtTheGoalNumber) {
    LevelProgress progress = progressOf(LevelProgress::kPopKind, 3, 20);
    const struct {
        bool counts;
        int popped;
        bool isWin;
    } kSteps[] = {{true, 1, false}, {false, 1, false}, {true, 2, false}, {true, 3, true}, {true, 4, true}};
    // A bubble that is no goal object leaves the count at 1. The win holds from the goal number
    // upwards, so a fourth pop of a goal of 3 does not undo it.
    for (const auto& step : kSteps) {
        progress.bubblePopped(step.counts);
        EXPECT_EQ(progress.getCounters().popped, step.popped);
        EXPECT_EQ(progress.isWin(), step.isWin) << step.popped;
    }
    // The shown progress is the icons' business: popping alone reaches no goal.
    EXPECT_FALSE(progress.isGoalReached());
}

TEST(LevelProgressTest, ShownProgressStartsTheCompletionOnceAndNeverGoesBelowZero) {
    LevelProgress progress = progressOf(LevelProgress::kPopKind, 2, 20);
    const struct {
        int delta;
        int shown;
        GoalStep step;
    } kSteps[] = {{-1, 0, GoalStep::None},
                  {1, 1, GoalStep::None},
                  {1, 2, GoalStep::StartCompletion},
                  {1, 3, GoalStep::None}};
    // The goal is 2. The step from 1 to 2 asks for the completion and sets the lock; the step to 3
    // still counts but asks for nothing, so the completion cannot start twice.
    for (const auto& step : kSteps) {
        EXPECT_EQ(progress.addGainGoalNumber(step.delta), step.step) << step.shown;
        EXPECT_EQ(progress.getCounters().gainGoalNum, step.shown);
    }
    EXPECT_TRUE(progress.isGoalReached());
    EXPECT_TRUE(progress.isCompletionLocked());
}

TEST(LevelProgressTest, OnlyTheUncoverGoalIsCoveredAgain) {
    // The 7 is none of the named goal types and must behave like the other goals that cannot be
    // covered again.
    for (int goalType : {LevelProgress::kUncoverPieces, LevelProgress::kPopKind, LevelProgress::kBreakGems, 7}) {
        LevelProgress progress = progressOf(goalType, 5, 20);
        progress.bubblePopped(true);
        progress.iconLaunched();
        // Covering a piece takes back one pop and one launched icon, 1 to 0 each, and the return
        // value tells whether the goal was of the kind that allows it.
        const bool covered = progress.pieceCovered();
        EXPECT_EQ(covered, goalType == LevelProgress::kUncoverPieces) << goalType;
        EXPECT_EQ(progress.getCounters().popped, covered ? 0 : 1) << goalType;
        EXPECT_EQ(progress.getCounters().launchedIcons, covered ? 0 : 1) << goalType;
        progress.pieceCovered();  // neither count goes below 0
        EXPECT_GE(progress.getCounters().popped, 0);
        EXPECT_GE(progress.getCounters().launchedIcons, 0);
    }
}

// One end-of-level call from each state the level can be in when the board comes to rest.
TEST(LevelProgressTest, EndOfTheLevelDecision) {
    struct Case {
        const char* name;
        int goalNumber;
        int shots;
        int popped;
        int launched;
        int shown;
        Ending ending;
        bool completionLock;
        bool overWhileIconsFly;
    };
    // The first row has all 3 icons launched but 1 shown, so the ending waits for the completion.
    // In the second, the third arrival has already set the lock, so the level is simply won. In
    // the sixth, 2 icons were launched and 1 has arrived: the level is lost, but the flag
    // remembers the one still flying.
    const Case kCases[] = {
        {"icons that complete the goal still fly", 3, 0, 3, 3, 1, Ending::StartCompletion, true, false},
        {"goal shown as reached", 3, 5, 3, 3, 3, Ending::Won, true, false},
        {"goal popped, its icons never launched", 3, 0, 3, 0, 0, Ending::Won, false, false},
        {"goal missed, shots left", 3, 2, 1, 1, 1, Ending::Playing, false, false},
        {"goal missed, no shot left", 3, 0, 1, 1, 1, Ending::OutOfShots, false, false},
        {"goal missed, no shot left, icons in flight", 3, 0, 2, 2, 1, Ending::OutOfShots, false, true},
        {"a goal of 0 is won at once", 0, 4, 0, 0, 0, Ending::StartCompletion, true, false},
    };
    for (const Case& c : kCases) {
        LevelProgress progress = progressOf(LevelProgress::kPopKind, c.goalNumber, c.shots);
        for (int i = 0; i < c.popped; ++i)
            progress.bubblePopped(true);
        for (int i = 0; i < c.launched; ++i)
            progress.iconLaunched();
        for (int i = 0; i < c.shown; ++i)
            progress.addGainGoalNumber(1);
        EXPECT_EQ(progress.gameOver(), c.ending) << c.name;
        EXPECT_EQ(progress.isCompletionLocked(), c.completionLock) << c.name;
        EXPECT_EQ(progress.getCounters().overWhileIconsFly, c.overWhileIconsFly) << c.name;
    }
}

TEST(LevelProgressTest, TheEndIsHandledOnceUntilARevive) {
    LevelProgress progress = progressOf(LevelProgress::kPopKind, 3, 0);
    EXPECT_EQ(progress.gameOver(), Ending::OutOfShots);
    EXPECT_EQ(progress.gameOver(), Ending::AlreadyEnded);
    // A revive lifts the mark of the handled end but brings no shots itself. With the 3 shots
    // added the level plays on; after they are taken again, the next end is once more out of
    // shots.
    progress.revived();
    progress.addShots(3);
    EXPECT_EQ(progress.gameOver(), Ending::Playing);
    progress.takeShots(3);
    progress.revived();
    EXPECT_EQ(progress.gameOver(), Ending::OutOfShots);
}

TEST(LevelProgressTest, CompletionAfterTheIconsRunsOnceThenTheLevelIsWon) {
    // Nothing is popped here: two launched icons for a goal of 2 are enough to start the
    // completion, even with no shot left.
    LevelProgress progress = progressOf(LevelProgress::kPopKind, 2, 0);
    progress.iconLaunched();
    progress.iconLaunched();
    EXPECT_EQ(progress.gameOver(), Ending::StartCompletion);
    EXPECT_TRUE(progress.getCounters().useComplete);
    // The completion sequence calls the end again when it is done.
    EXPECT_EQ(progress.gameOver(), Ending::Won);
    EXPECT_EQ(progress.gameOver(), Ending::AlreadyEnded);
}

TEST(LevelProgressTest, LastIconOfALostLevelOpensTheOfferOnce) {
    LevelProgress progress = progressOf(LevelProgress::kPopKind, 5, 0);
    progress.bubblePopped(true);
    progress.bubblePopped(true);
    progress.iconLaunched();
    progress.iconLaunched();
    // The end comes with two icons launched and none shown, which leaves overWhileIconsFly set for
    // the arrivals to find.
    ASSERT_EQ(progress.gameOver(), Ending::OutOfShots);
    EXPECT_EQ(progress.addGainGoalNumber(1), GoalStep::None);
    // The second arrival makes shown equal to launched, 2 of 2, so no icon is in flight any more
    // and the offer may open. This also clears the flag, so a later call cannot open it again.
    EXPECT_EQ(progress.addGainGoalNumber(1), GoalStep::OpenOffer);
    EXPECT_FALSE(progress.getCounters().overWhileIconsFly);
    EXPECT_EQ(progress.addGainGoalNumber(0), GoalStep::None);
}

TEST(LevelProgressTest, ShotsAfterTheCompletionLockAreBonusThrows) {
    LevelProgress progress = progressOf(LevelProgress::kPopKind, 1, 10);
    progress.takeShots(1);
    progress.takeShots(0);  // a revive's refresh takes none
    // Reaches the goal of 1 and sets the completion lock, which divides the shots before it from
    // those after it.
    progress.addGainGoalNumber(1);
    progress.takeShots(1);
    progress.takeShots(1);
    // Three shots leave 10 - 3 = 7 whichever side of the lock they fall on; one counts as fired
    // and two as bonus throws.
    EXPECT_EQ(progress.getShots(), 7);
    EXPECT_EQ(progress.getShotsFired(), 1);
    EXPECT_EQ(progress.getBonusThrows(), 2);
}

}  // namespace
