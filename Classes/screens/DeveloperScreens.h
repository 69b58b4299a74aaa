#pragma once

#include <string>

// Developer shortcuts past the main menu (the desktop program's --screen): "levelmap" shows the
// level map, "gift" the level map with the gift box of level 7 over it. Anything else does
// nothing and returns false.
class DeveloperScreens {
public:
    static constexpr int kGiftLevel = 7;
    static bool open(const std::string& screen);
    // Straight into a level (the desktop program's --level): the loading screen, then the game
    // scene of that level, as when the player taps it on the map (without the gift box).
    static void openLevel(int level);
};
