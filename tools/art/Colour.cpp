/*
 * Holds the colour arithmetic and the named palette. The shades are linear mixes on top of
 * Colour::mix, and the two palette functions search one static table, built on first use.
 */
#include "tools/art/Colour.h"

#include <map>

namespace art {

// t = 0 gives this colour and t = 1 gives `o`; alpha is mixed too. t is not clamped, so values
// outside 0 to 1 leave the range of the two colours.
Colour Colour::mix(const Colour& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// White is given this colour's own alpha, so the mix leaves transparency alone. Gold's blue of 40
// becomes 147.5 of 255 at t = 0.5.
Colour Colour::lighter(double t) const {
    return mix({1, 1, 1, a}, t);
}
Colour Colour::darker(double t) const {
    return mix({0, 0, 0, a}, t);
}

namespace {

const std::map<std::string, Colour>& palette() {
    static const std::map<std::string, Colour> colours = {
        // Bubble kinds: saturated, evenly spread hues with distinct brightness.
        {"red", Colour::rgb(232, 50, 58)},
        {"yellow", Colour::rgb(255, 206, 38)},
        {"green", Colour::rgb(64, 190, 72)},
        {"blue", Colour::rgb(36, 120, 230)},
        {"purple", Colour::rgb(148, 66, 210)},
        {"orange", Colour::rgb(255, 132, 28)},
        {"pink", Colour::rgb(255, 110, 190)},
        {"cyan", Colour::rgb(30, 205, 220)},
        // Metals for rewards, stars and collectors.
        {"gold", Colour::rgb(255, 196, 40)},
        {"silver", Colour::rgb(176, 196, 214)},
        {"bronze", Colour::rgb(214, 128, 64)},
        // Interface.
        {"ink", Colour::rgb(52, 30, 78)},
        {"cream", Colour::rgb(255, 246, 224)},
        {"wood", Colour::rgb(150, 92, 52)},
        {"sky", Colour::rgb(96, 182, 255)},
        {"navy", Colour::rgb(28, 38, 92)},
        {"grey", Colour::rgb(150, 154, 168)},
        {"white", Colour::rgb(255, 255, 255)},
        // A clear, colourless stone: a gem that stands for gems of every colour.
        {"crystal", Colour::rgb(226, 232, 240)},
    };
    return colours;
}

}  // namespace

bool isPaletteColour(const std::string& name) {
    return palette().count(name) != 0;
}

Colour paletteColour(const std::string& name) {
    auto it = palette().find(name);
    return it == palette().end() ? Colour::rgb(255, 0, 255) : it->second;
}

}  // namespace art
