#pragma once

#include <string>

#include "tools/art/Painter.h"

namespace anim {

// Pictures that only the animations use: particles (sparks, shards, rings, glows, puffs,
// flames, bolts, rays) drawn white so the armatures can tint them, and the bodies of the
// special pieces (gems, fuzzballs, stones, black holes, air bubbles, clouds, the tutorial
// hand). Same palette and glossy style as the rest of the art.
class FxArt {
public:
    // Draws recipe `name` filling a w x h picture; `colour` is a palette name where the
    // recipe takes one. False for an unknown recipe.
    static bool draw(art::Painter& p, const std::string& name, double w, double h, const std::string& colour);
    static bool knows(const std::string& name);
};

}  // namespace anim
