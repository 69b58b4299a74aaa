#pragma once

#include <string>

#include "tools/art/Painter.h"

namespace art {

// Full-screen and board pictures: backgrounds, the ceiling, the launcher, the loading
// screen's text and spinner, level buttons and the gift rewards.
class SceneryArt {
public:
    // style "game": deep blue night with soft lights (behind the board, level map and loading);
    // style "main": brighter dawn sky with big floating bubbles (behind the main menu).
    static bool background(Painter& p, double w, double h, const std::string& style);
    // The bar the grid hangs from; its lower edge is the visible part at the top of the board.
    static void ceiling(Painter& p, double w, double h);
    // The launcher: a cradle for the current bubble at the top, a socket for the next bubble
    // at the lower right and a plate for the shot counter at the lower left.
    static void launcher(Painter& p, double w, double h);
    static void spinner(Painter& p, double w, double h);
    // Level button of the level map: "unlock" (a bright bubble-like disc) or "lock".
    static bool levelButton(Painter& p, double w, double h, const std::string& state);
    // Gift reward of extra shots: a bubble bundle with "+count".
    static void giftReward(Painter& p, double w, double h, int count);
    // Plain outlined caption, for picture texts such as "LOADING".
    static void caption(Painter& p, double w, double h, const std::string& text, const Colour& fill);
};

}  // namespace art
