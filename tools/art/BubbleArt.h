#pragma once

#include <string>

#include "tools/art/Painter.h"

namespace art {

// Bubbles and the aim guide's dots. Every colour kind carries its own symbol, so no two kinds
// differ by colour alone.
class BubbleArt {
public:
    // A glossy bubble filling a w x h picture: radial shading, dark rim, the kind's symbol,
    // a specular highlight and a faint reflected light at the bottom.
    static void bubble(Painter& p, double w, double h, const Colour& base, const std::string& symbol);
    // One dot of the aim guide: the kind's symbol itself, glowing in the kind's colour.
    static void guideDot(Painter& p, double w, double h, const Colour& base, const std::string& symbol);
};

}  // namespace art
