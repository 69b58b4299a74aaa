#pragma once

#include <string>

#include "tools/art/Painter.h"

namespace art {

// Digit atlases for the engine's atlas labels: one row of equal glyph cells, the first cell
// for '0' and each next cell for the next character code. `drawn` says what each cell shows,
// so the cell of ':' can show a slash or a times sign. In `drawn`, 'x' draws a times sign.
class DigitAtlasArt {
public:
    static void atlas(Painter& p, int glyphWidth, int glyphHeight, const std::string& drawn,
                      const Colour& fill);
};

}  // namespace art
