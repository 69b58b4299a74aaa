#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

// What a player sees of a level at one moment, as plain values: the bubbles on the board where
// they are drawn and with the kind their picture shows, the two ready bubbles at the launcher,
// the counters of the HUD. The bot decides from this alone; nothing here is taken from the
// random source or from what the game keeps out of sight.
struct BotView {
    struct Bubble {
        engine::Vec2 position;       // board layer coordinates, as drawn
        std::string kind;            // the kind its picture shows
        bool blocksAim = true;       // air bubbles let the guide and shots through
        bool reachesAround = false;  // big pictures (gems, animated specials) fill their neighbours
        bool isGoal = false;         // shows the goal's picture
        int colour = 0;              // the colour it shows (a gem shows the colour that breaks it)
        bool isGem = false;          // a gem's picture covers the cells around it too
    };
    std::vector<Bubble> bubbles;
    std::vector<engine::Vec2> goalPieces;  // lower pieces still to uncover, where drawn

    float windowHeight = 1280;   // design height the rows hang from
    float scrollOffset = 0;      // where the board's rows are drawn now
    float topLimit = 1280;       // the guide ends below the HUD's upper panel
    engine::Vec2 launch;         // the current ready bubble
    std::string currentKind;     // "" when none shows
    bool currentIsProp = false;  // a fireball, bomb or rainbow bubble sits at the launcher
    std::string nextKind;        // "" when no next bubble shows
    int currentColour = 0;
    int nextColour = 0;
    int shotsLeft = 0;
    // The prop on the current ready bubble, as its picture shows it.
    enum class Prop { None, Bomb, Fireball, Rainbow };
    Prop currentProp = Prop::None;
    // The counts drawn on the HUD's prop slots: bomb, fireball, rainbow.
    int bombs = 0;
    int rainbows = 0;
};
