#pragma once

#include <string>

// Developer shortcuts past the main menu (the desktop program's --screen): "levelmap" shows the
// level map, "gift" the level map with the gift box of level 7 over it; the names of
// DeveloperDialogs show an in-level dialog. Anything else does nothing and returns false.
//
// `listShift` (the desktop program's --map-offset) scrolls the level map's list that many design
// units up from where the map rests it (negative: down) once the map is shown, to look at rows
// at the list's edges.
class DeveloperScreens {
public:
    static constexpr int kGiftLevel = 7;
    static bool open(const std::string& screen, float listShift = 0);
    // Straight into a level (the desktop program's --level): the loading screen, then the game
    // scene of that level, as when the player taps it on the map (without the gift box).
    static void openLevel(int level);

private:
    static void shiftListWhenShown(float listShift);
};
