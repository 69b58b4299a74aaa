/*
 * Keeps the one dialogs pointer that install() replaces and installed() returns.
 */
#include "hud/LevelDialogs.h"

namespace {
LevelDialogs* gInstalled = nullptr;
}

void LevelDialogs::install(LevelDialogs* dialogs) {
    gInstalled = dialogs;
}

LevelDialogs* LevelDialogs::installed() {
    return gInstalled;
}
