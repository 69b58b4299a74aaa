#pragma once

#include <cstdint>
#include <string>

class ExhibitionMapLayer;
class PlayerAbilityLayer;

// The outcome of one headless level run, printed as one JSON line: the level, the seed, who
// played it, how it ended and a hash of the final board and score, so that two runs can be told
// equal or not at a glance.
struct RunReport {
    int level = 0;
    long seed = 0;
    std::string skill;   // the bot's skill ("" for a run without the bot)
    bool ended = false;  // false: the frame cap came first
    bool won = false;
    int score = 0;
    int stars = 0;
    int shotsUsed = 0;
    int shotsLeft = 0;
    unsigned frames = 0;
    uint64_t hash = 0;

    // Fills the outcome from the level as it stands: won, score, stars and the hash of its board.
    void takeOutcome(const ExhibitionMapLayer& board, const PlayerAbilityLayer& hud);
    // FNV-1a over every bubble of the grid (row, column, kind) in grid order, then the score.
    static uint64_t hashOf(const ExhibitionMapLayer& board, int score);
    // One line of JSON, without the line break.
    std::string toJson() const;
};
