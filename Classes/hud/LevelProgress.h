#pragma once

#include <vector>

#include "data/UiConfigRead.h"

// The progress of one level, without nodes: the score and its combo multiplier, the goal
// counters, the stars, the shots and the flags that decide the end of the level. The HUD feeds
// it what happens on the board and acts on what it answers (labels, icons, dialogs, saving).
class LevelProgress {
public:
    // Goal types of a level file.
    static constexpr int kUncoverPieces = 0;
    static constexpr int kPopKind = 1;
    static constexpr int kBreakGems = 2;

    // What `addGainGoalNumber` asks of the HUD.
    enum class GoalStep {
        None,
        OpenOffer,        // the last icon of a lost level has arrived: open the out-of-shots offer
        StartCompletion,  // the shown progress reached the goal: start the completion sequence
    };
    // What `gameOver` decided.
    enum class Ending {
        StartCompletion,  // the icons that complete the goal are still flying: finish the board
        AlreadyEnded,     // the end has been handled: nothing
        Won,              // the goal was reached
        OutOfShots,       // the goal was missed and no shot is left: the out-of-shots offer
        Playing,          // shots are left: nothing more
    };

    // The goal, the star thresholds and the shot budget of the level (the counters and flags are
    // left as they are).
    void start(int goalType, int goalNumber, int star1, int star2, int star3, int shots);

    // --- score and combos ---
    // Adds a popping bubble's points, multiplied by the combo count when that is above 0 (a miss
    // leaves it at 0: points are then paid single). Returns the points paid.
    int addScore(int points);
    // Adds points as they are (the bottom field's).
    void addBigScore(int points);
    void setComboMultiplier(int combo) { comboMultiplier_ = combo; }
    int getScore() const { return score_; }
    int getComboMultiplier() const { return comboMultiplier_; }
    // The style of a floating label for `points`: the first whose "socre" is at least the
    // points, else the last; null without styles.
    static const SCOREPARAM* chooseScoreStyle(const std::vector<SCOREPARAM>& styles, int points);

    // --- goal ---
    int getGoalType() const { return goalType_; }
    int getGoalNumber() const { return goalNumber_; }
    // A bubble in the grid starts its pop; `counts` says whether it is a goal object. Sets
    // is_win when the objects popped equal the goal number.
    void bubblePopped(bool counts);
    // A goal icon starts its flight.
    void iconLaunched() { ++launchedIcons_; }
    // Goal type 0: a shot was fixed onto a lower piece, one object is covered again (neither
    // count goes below 0). False for other goal types, which ignore it.
    bool pieceCovered();
    // Goal type 0: the recount of uncovered pieces replaces the shown progress.
    void setUncovered(int uncovered) { gainGoalNum_ = uncovered; }
    // Changes the shown progress (never below 0) and says what follows from it.
    GoalStep addGainGoalNumber(int delta);
    bool isWin() const { return isWin_; }
    // The shown progress has reached the goal number.
    bool isGoalReached() const { return gainGoalNum_ >= goalNumber_; }

    // --- end of the level ---
    // The end-of-level decision; sets the flags that go with it.
    Ending gameOver();
    // Stars earned by the score: 3, 2 or 1 from the thresholds up, else 0.
    int getStarNum() const;
    // A dialog now stands for the end of the level (the offer was opened): a late icon must not
    // open it again.
    void offerOpened() { overWhileIconsFly_ = false; }
    // A revive: the level can end again later.
    void revived() { usedGameOver_ = false; }
    void setAllInited() { allInited_ = true; }
    bool isAllInited() const { return allInited_; }
    bool isCompletionLocked() const { return completionLock_; }

    // --- stars ---
    // The stars whose animation starts this frame, in order (3, then 2 or else 1: at most two in
    // one frame); they count as shown from now on.
    std::vector<int> starsToStart();
    bool isStarShown(int n) const { return n >= 1 && n <= 3 && starShown_[n - 1]; }
    // The progress bar's whole percentage.
    int progressPercent() const { return progressPercent(score_, star1_, star2_, star3_); }
    // The progress bar's whole percentage for `score` against the three star thresholds.
    static int progressPercent(int score, int star1, int star2, int star3);
    void starStarted() { ++starsInFlight_; }
    void starArrived() { --starsInFlight_; }
    int getStarsInFlight() const { return starsInFlight_; }

    // --- shots ---
    int getShots() const { return shots_; }
    // Takes n shots; once the completion lock is on they count as bonus throws.
    void takeShots(int n);
    void addShots(int n) { shots_ += n; }
    int getShotsFired() const { return shotsFired_; }
    int getBonusThrows() const { return bonusThrows_; }
    // The first tint record whose "num" is greater than the shots left; null when none is.
    static const LAVEBUBBLECOLOR* chooseShotTint(const std::vector<LAVEBUBBLECOLOR>& tints, int shots);

    // The counters and flags by their diagnostic names.
    struct Counters {
        int gainGoalNum = 0;       // gain_goalnum: progress shown
        int launchedIcons = 0;     // _gain_goalnum: goal icons launched
        int popped = 0;            // sign_gain_goal: goal objects popped
        bool gameWin = false;      // game_win
        bool isWin = false;        // is_win
        bool useComplete = false;  // use_complate
        bool usedGameOver = false;
        bool overWhileIconsFly = false;  // used_gameover_but_goalarm_fly
        bool allInited = false;
        bool completionLock = false;
    };
    Counters getCounters() const;

private:
    int score_ = 0;
    int comboMultiplier_ = 0;
    int goalType_ = -1;
    int goalNumber_ = 0;
    int star1_ = 0, star2_ = 0, star3_ = 0;
    int gainGoalNum_ = 0;
    int launchedIcons_ = 0;
    int popped_ = 0;
    bool gameWin_ = false;
    bool isWin_ = false;
    bool useComplete_ = false;
    bool usedGameOver_ = false;
    bool overWhileIconsFly_ = false;
    bool allInited_ = false;
    bool completionLock_ = false;
    bool starShown_[3] = {false, false, false};
    int starsInFlight_ = 0;
    int shots_ = 0;
    int shotsFired_ = 0;
    int bonusThrows_ = 0;
};
