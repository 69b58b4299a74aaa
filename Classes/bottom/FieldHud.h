#pragma once

#include "engine/core/Geometry.h"

// What the bottom field asks of the in-level HUD: its points and its two cues. The board's HUD
// seam extends it, so the HUD answers both; a HUD that does not care leaves them empty.
class FieldHud {
public:
    virtual ~FieldHud() = default;

    // Points of a bubble caught by a collector or of a fuzzball hit: added as they are (no combo
    // multiplier) and shown as a big label at `position` (layer coordinates).
    virtual void addBigScore(int points, const engine::Vec2& position) {
        (void)points;
        (void)position;
    }
    // A bubble dropped into a collector.
    virtual void musicBubbleDownToBucket() {}
    // A bubble struck a fuzzball.
    virtual void musicCollideMao() {}
};
