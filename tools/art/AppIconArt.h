#pragma once

#include "tools/art/Painter.h"

namespace art {

// The program's icon for the desktop's menus and the window: a rounded tile of night sky with a
// cluster of bubbles hanging from the top and a launcher at the bottom shooting one more up into
// it. Drawn in proportion to the picture, so every icon size is the same drawing.
class AppIconArt {
public:
    static void icon(Painter& p, double w, double h);

private:
    static void tile(Painter& p, double size);
    static void cluster(Painter& p, double size);
    static void launcher(Painter& p, double size);
    // One bubble of kind colour `colour` and symbol `symbol`, centred on (cx, cy).
    static void bubbleAt(Painter& p, double cx, double cy, double radius, const char* colour,
                         const char* symbol);
};

}  // namespace art
