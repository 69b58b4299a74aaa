#pragma once

#include "bottom/SoundCue.h"
#include "engine/core/Geometry.h"

// What the bottom field asks of the in-level HUD: its points and its sound cues. The board's HUD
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
    // Plays one cue (the field's: a bubble dropped into a collector, a bubble struck a fuzzball;
    // the board's and the rules' through the board's seam).
    virtual void playCue(SoundCue cue) { (void)cue; }
};
