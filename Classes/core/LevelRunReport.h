#pragma once

#include <cstdint>

#include "core/LevelRunResult.h"

class ExhibitionMapLayer;
class PlayerAbilityLayer;

// Takes the result of the level running in the director's scene from its HUD: whether the level
// has ended (its end handled or its result, revive or rate dialog up), won once it has ended
// with its goal met and at least one star (what the result dialog shows as a win), the score,
// the stars the score earns, the shots the player fired and those left when the goal was met (before the
// bonus throws).
class LevelRunReport {
public:
    // The running level's result; with no game scene running, `inLevel` false and the hash of
    // an empty board.
    static LevelRunResult ofRunningLevel();
    static LevelRunResult of(const PlayerAbilityLayer& hud);
    // The same without the board's hash (left empty): what a watcher keeps on frames whose
    // result nobody will read, since hashing the board is the dearest part of a report.
    static LevelRunResult summaryOf(const PlayerAbilityLayer& hud);
    // Whether this frame may be the level's last: it has ended, a dialog that leads out of it
    // (an end dialog or the pause dialog) is up, or another scene is about to replace it. The
    // game leaves a level only through those, so a watcher that hashes on these frames alone
    // has the hash of the level's last frame whenever it is left.
    static bool mayBeLeft(const PlayerAbilityLayer& hud);
    // The game's HUD when a level runs in the director's scene, else null.
    static PlayerAbilityLayer* runningHud();
    // What a replay must reproduce: every cell (bubble kind, cover, lower piece), every bubble of
    // the board's list with its body's exact position and speed, the ready bubbles, the scroll
    // offset, the score and the shots left.
    static uint64_t boardHash(const ExhibitionMapLayer& board, int score, int shotsLeft);
};
