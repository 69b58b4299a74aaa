#pragma once

class ExhibitionMapLayer;

namespace engine {
class Scene;
}

// A picture of a whole level as the game draws it: the level's board (every row, not only the
// band the game scrolls into view) on a screen exactly as tall as the board needs, without the
// HUD. `bubble --preview N --screenshot FILE.png` writes it; tools/levels.py preview makes one
// for each shipped level and a contact sheet of them all.
class LevelPreview {
public:
    static constexpr int kWidth = 720;

    // The screen height in pixels (at kWidth wide) that shows every row of the level's file, read
    // through the game's search paths; a level without a file gets one screen's height.
    static int screenHeightFor(int level);
    // The board of `level`, still (never played); null when it cannot be built.
    static engine::Scene* scene(int level);
    // A board that is shown but never played: its sprites follow their bodies only while it is
    // stepped, so the ceiling is put where its body is, as the first step of play would.
    static void holdStill(ExhibitionMapLayer* board);
};
