/*
 * Joins a level's result and the caller's three values by hand into one line of JSON text.
 */
#include "core/LevelRunResult.h"

std::string LevelRunResult::toJson(long seed, const std::string& skill, unsigned frames) const {
    auto flag = [](bool value) { return value ? "true" : "false"; };
    // Skill names are plain words; anything else would not be a JSON string as written.
    const std::string skillText = skill.empty() ? "null" : "\"" + skill + "\"";
    // `inLevel` is not printed. The hash goes out in quotes, since readers that keep numbers as
    // doubles would lose digits of a 64-bit value.
    return "{\"level\": " + std::to_string(level) + ", \"seed\": " + std::to_string(seed) +
           ", \"skill\": " + skillText + ", \"won\": " + flag(won) + ", \"ended\": " + flag(ended) +
           ", \"goal_met\": " + flag(goalMet) +
           ", \"score\": " + std::to_string(score) + ", \"stars\": " + std::to_string(stars) +
           ", \"shots_used\": " + std::to_string(shotsUsed) +
           ", \"shots_left\": " + std::to_string(shotsLeft) + ", \"frames\": " + std::to_string(frames) +
           ", \"hash\": \"" + hash + "\"}";
}
