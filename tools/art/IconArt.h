#pragma once

#include <string>

#include "tools/art/Painter.h"

namespace art {

// Icons: flat glyphs for round buttons and full-colour pictures for props and rewards.
class IconArt {
public:
    // White glyph with a dark outline, fitting a circle of radius `size` around (cx, cy):
    // pause, play, sound_on, sound_off, music_on, music_off, home, replay, next, close, plus,
    // settings, back, share, video. False for an unknown name.
    static bool glyph(Painter& p, const std::string& name, double cx, double cy, double size,
                      const Colour& outline);
    // Full-colour picture filling a w x h picture: bomb, fireball, rainbow, coin, coins, star,
    // star_off, lock, heart, gift, bubbles, gem, cat. False for an unknown name.
    static bool picture(Painter& p, const std::string& name, double w, double h);

    static void coin(Painter& p, double cx, double cy, double r);
    static void bigStar(Painter& p, double cx, double cy, double r, bool lit);
    static void padlock(Painter& p, double cx, double cy, double size);
    // A gem as the board shows it: an octagonal cut of colour `c` with its facets and a sparkle,
    // filling a w x h picture.
    static void cutGem(Painter& p, double w, double h, const Colour& c);
};

}  // namespace art
