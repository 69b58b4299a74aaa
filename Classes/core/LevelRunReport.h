#pragma once

#include <cstdint>

#include "core/LevelRunResult.h"

class BoardHostLayer;
class ExhibitionMapLayer;

// Takes the result of the level running in the director's scene. The board's host answers
// the outcome (shots, score, the end); the stars follow from the score and the level file's
// thresholds as the result dialog counts them.
class LevelRunReport {
public:
    // The running level's result; with no game scene running, `inLevel` false and the hash of
    // an empty board.
    static LevelRunResult ofRunningLevel();
    static LevelRunResult of(const BoardHostLayer& host);
    // 3, 2, 1 or 0 stars by the thresholds of the level loaded last.
    static int starsFor(int score);
    // What a replay must reproduce: every cell (bubble kind, cover, lower piece), every bubble of
    // the board's list with its body's exact position and speed, the ready bubbles, the scroll
    // offset, the score and the shots left.
    static uint64_t boardHash(const ExhibitionMapLayer& board, int score, int shotsLeft);
};
