#pragma once

#include <string>

#include "tools/art/Painter.h"

namespace art {

// General interface pictures: buttons in their three states, panels and dialog frames,
// check boxes, slider parts, loading bars and badges.
class UiArt {
public:
    enum class State { Normal, Pressed, Disabled };
    static bool parseState(const std::string& text, State& state);

    // Capsule button with an optional label ("text", underscores become spaces).
    static void button(Painter& p, double w, double h, const Colour& base, State state,
                       const std::string& text);
    // Round button with a glyph of IconArt::glyph.
    static bool roundButton(Painter& p, double w, double h, const Colour& base, State state,
                            const std::string& glyph);
    // Dialog frame: thick coloured border around a cream inner area.
    static void panel(Painter& p, double w, double h, const Colour& border);
    // Title banner with folded ends.
    static void ribbon(Painter& p, double w, double h, const Colour& base);
    // Dark plate for HUD read-outs: translucent, or with `solid` opaque, for a bar whose
    // labels must stay readable over whatever moves beneath it.
    static void plate(Painter& p, double w, double h, bool solid = false);
    // Check box parts: "box", "box_pressed", "box_disabled", "tick", "tick_disabled".
    static bool checkbox(Painter& p, double w, double h, const std::string& part);
    // Slider and bar parts: "track", "fill", "thumb", "thumb_pressed".
    static bool slider(Painter& p, double w, double h, const std::string& part, const Colour& fill);
};

}  // namespace art
