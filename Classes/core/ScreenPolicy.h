#pragma once

#include "engine/scene/Director.h"

// The game's rule for fitting its 720 x 1280 design onto a screen. Tall screens keep the design
// width and grow in height; wider ones keep the design height, and their 720-unit playfield is
// centred with bars over the margins (the global state's side-bar flag).
//
// The rule is taken once, for the screen the game starts on: every screen lays itself out for
// that visible area. A desktop window resized later (or put in full screen) keeps showing the same area, whole and
// undistorted, scaled to the new window with black margins where its shape differs; the side-bar
// flag and every layout stay true, also in the middle of a level.
class ScreenPolicy {
public:
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;
    static constexpr float kPlayfieldWidth = 720.0f;

    struct Choice {
        engine::ResolutionPolicy policy;
        bool sideBar;
    };

    // Tall: height / width, taken in single precision as the phone computes it, above 1.6 (compared
    // in double), so a 16:10 screen (1.600000023841858) counts as tall.
    static Choice choose(float frameWidth, float frameHeight);

    // At start-up, from the director's frame size (the screen in pixels): the design resolution
    // with the chosen policy, and the global state's playfield width and side-bar flag.
    static void applyAtStartUp();
    // After the screen changed its size: the visible area the start-up chose is kept and fitted
    // whole into the new frame. Before a start-up it does nothing.
    static void keepAfterResize();
};
