#pragma once

#include "engine/core/Geometry.h"

class VirtualFinger;

namespace engine {
class TableView;
}

// Scrolls the list shown on the screen (the level map's) for the wheel, Page Up/Down and the
// pad's stick: the virtual finger drags it from the middle of its view, as a player's finger
// would, so the list's own touch rules move it.
class MapScroll {
public:
    // One notch of the wheel, and a page as a share of the list's view height.
    static constexpr float kNotch = 120;
    static constexpr float kPage = 0.45f;

    // The list shown now, or null.
    static engine::TableView* shownList();

    // Scrolls the shown list by `units` design units: positive shows what lies further down the
    // list. False when no list is shown.
    static bool scroll(VirtualFinger& finger, float units);
    // Scrolls by `pages` pages of the shown list's view.
    static bool scrollPages(VirtualFinger& finger, float pages);
};
