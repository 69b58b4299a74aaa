/*
 * Does the counting and the end-of-level decisions of one level without touching a node. Three
 * goal counts run side by side: popped_ moves when a bubble starts its pop, launchedIcons_ when an
 * icon takes off and gainGoalNum_ when the shown progress changes, so the first two can be ahead
 * of what the player sees. gameOver() and addGainGoalNumber() compare them with the goal number
 * and set flags that later calls test. start() has to come first, since goal and thresholds are 0
 * until then.
 */
#include "hud/LevelProgress.h"

void LevelProgress::start(int goalType, int goalNumber, int star1, int star2, int star3, int shots) {
    goalType_ = goalType;
    goalNumber_ = goalNumber;
    star1_ = star1;
    star2_ = star2;
    star3_ = star3;
    shots_ = shots;
}

// --- score ---

int LevelProgress::addScore(int points) {
    // With a combo of 3, 10 points pay 30.
    const int paid = comboMultiplier_ > 0 ? points * comboMultiplier_ : points;
    score_ += paid;
    return paid;
}

void LevelProgress::addBigScore(int points) {
    score_ += points;
}

const SCOREPARAM* LevelProgress::chooseScoreStyle(const std::vector<SCOREPARAM>& styles, int points) {
    // The styles must be sorted by rising socre: with 50, 100 and 200, 80 points take the 100
    // style and 500 points fall through to the last.
    for (const SCOREPARAM& style : styles) {
        if (style.socre >= points)
            return &style;
    }
    return styles.empty() ? nullptr : &styles.back();
}

// --- goal ---

void LevelProgress::bubblePopped(bool counts) {
    if (counts)
        ++popped_;
    if (popped_ == goalNumber_)
        isWin_ = true;
}

bool LevelProgress::pieceCovered() {
    if (goalType_ != kUncoverPieces)
        return false;
    popped_ = popped_ > 0 ? popped_ - 1 : 0;
    launchedIcons_ = launchedIcons_ > 0 ? launchedIcons_ - 1 : 0;
    return true;
}

LevelProgress::GoalStep LevelProgress::addGainGoalNumber(int delta) {
    gainGoalNum_ += delta;
    if (gainGoalNum_ < 0)
        gainGoalNum_ = 0;
    // With 5 icons launched, the arrival that brings the shown count to 5 opens the waiting offer.
    if (overWhileIconsFly_ && gainGoalNum_ == launchedIcons_) {
        overWhileIconsFly_ = false;
        return GoalStep::OpenOffer;
    }
    if (gainGoalNum_ >= goalNumber_ && !gameWin_) {
        gameWin_ = true;
        completionLock_ = true;
        return GoalStep::StartCompletion;
    }
    return GoalStep::None;
}

// --- end of the level ---

LevelProgress::Ending LevelProgress::gameOver() {
    // Goal 10, launched 10, shown 8: the board is finished first. usedGameOver_ stays false, so
    // the next call decides the ending.
    if (!gameWin_ && launchedIcons_ >= goalNumber_ && !useComplete_) {
        useComplete_ = true;
        completionLock_ = true;
        return Ending::StartCompletion;
    }
    if (usedGameOver_)
        return Ending::AlreadyEnded;
    usedGameOver_ = true;
    // A level whose completion ran is won, also when falling bubbles uncovered the last pieces.
    if (gameWin_ || useComplete_ || launchedIcons_ >= goalNumber_ || popped_ >= goalNumber_)
        return Ending::Won;
    if (shots_ > 0)
        return Ending::Playing;
    // Icons still on their way: the offer waits for the last one (see addGainGoalNumber).
    if (popped_ != gainGoalNum_)
        overWhileIconsFly_ = true;
    return Ending::OutOfShots;
}

int LevelProgress::getStarNum() const {
    if (score_ >= star3_)
        return 3;
    if (score_ >= star2_)
        return 2;
    if (score_ >= star1_)
        return 1;
    return 0;
}

// --- stars ---

std::vector<int> LevelProgress::starsToStart() {
    std::vector<int> stars;
    // A score that jumps past star3 at once yields 3 and 2 in this call and 1 in the next.
    if (score_ >= star3_ && !starShown_[2]) {
        starShown_[2] = true;
        stars.push_back(3);
    }
    if (score_ >= star2_ && !starShown_[1]) {
        starShown_[1] = true;
        stars.push_back(2);
    } else if (score_ >= star1_ && !starShown_[0]) {
        starShown_[0] = true;
        stars.push_back(1);
    }
    return stars;
}

int LevelProgress::progressPercent(int score, int star1, int star2, int star3) {
    if (score < 0)
        return 0;
    // Thresholds 100, 200, 300 and score 150 give 33 + 33 * 50 / 100 = 49.5, cut to 49. Each
    // divisor is above 0 in its branch, because the score lies between its two thresholds.
    double percent = 0;
    if (score < star1)
        percent = 0.33 * 100 * score / star1;
    else if (score < star2)
        percent = 33 + 0.33 * 100 * (score - star1) / (star2 - star1);
    else if (score < star3)
        percent = 66 + 0.33 * 100 * (score - star2) / (star3 - star2);
    else
        percent = 100;
    return static_cast<int>(percent);
}

// --- shots ---

void LevelProgress::takeShots(int n) {
    shots_ -= n;
    // Once the goal is met the completion throws the shots that are left as a bonus: those are
    // not the player's.
    (completionLock_ ? bonusThrows_ : shotsFired_) += n;
}

const LAVEBUBBLECOLOR* LevelProgress::chooseShotTint(const std::vector<LAVEBUBBLECOLOR>& tints, int shots) {
    // Sorted by rising num, records 3 and 6 give the 3 record for 2 shots and the 6 record for 5;
    // from 6 shots up there is no tint.
    for (const LAVEBUBBLECOLOR& tint : tints) {
        if (tint.num > shots)
            return &tint;
    }
    return nullptr;
}

LevelProgress::Counters LevelProgress::getCounters() const {
    Counters counters;
    counters.gainGoalNum = gainGoalNum_;
    counters.launchedIcons = launchedIcons_;
    counters.popped = popped_;
    counters.gameWin = gameWin_;
    counters.isWin = isWin_;
    counters.useComplete = useComplete_;
    counters.usedGameOver = usedGameOver_;
    counters.overWhileIconsFly = overWhileIconsFly_;
    counters.allInited = allInited_;
    counters.completionLock = completionLock_;
    return counters;
}
