#pragma once

#include <string>

// How a level run stands, as the desktop's headless runs print it: one JSON line with the
// level, the seed, the player's skill (null for a replay), the outcome and a hash of the final
// board and score that two runs of the same level, seed and input agree on exactly.
struct LevelRunResult {
    int level = 0;
    bool inLevel = false;  // a game scene was running when the result was taken
    bool won = false;
    bool ended = false;  // the rules reported the end of the level
    bool goalMet = false;  // all goal objects collected (a win needs one star as well)
    int score = 0;
    int stars = 0;
    int shotsUsed = 0;
    int shotsLeft = 0;
    std::string hash;

    // `skill` "" prints null.
    std::string toJson(long seed, const std::string& skill, unsigned frames) const;
};
