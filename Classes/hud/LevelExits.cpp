/*
 * Keeps the one exits pointer that install() replaces and installed() returns.
 */
#include "hud/LevelExits.h"

namespace {
LevelExits* gInstalled = nullptr;
}

void LevelExits::install(LevelExits* exits) {
    gInstalled = exits;
}

LevelExits* LevelExits::installed() {
    return gInstalled;
}
