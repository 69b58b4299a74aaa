#pragma once

// One draw of the game's one random source (the C library's lrand48, seeded once at start-up):
// a 31-bit integer scaled by 2^-31 into [0, 1). Everything on the board and in the level that
// rolls a die calls this, so a seed replays the same level.
double randomUnit();
