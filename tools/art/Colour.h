#pragma once

#include <string>

namespace art {

// An RGBA colour with channels in [0, 1], and the small colour arithmetic the art needs.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static Colour rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    Colour mix(const Colour& other, double t) const;
    Colour lighter(double t) const;  // towards white
    Colour darker(double t) const;   // towards black
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// The one palette every picture draws from, so the set looks like it belongs together.
// Known names: the eight bubble colours (red, yellow, green, blue, purple, orange, pink, cyan),
// the metals (gold, silver, bronze), the interface colours (ink, cream, wood, sky, navy,
// grey) and white. Unknown names give magenta, which stands out on the contact sheet.
Colour paletteColour(const std::string& name);
bool isPaletteColour(const std::string& name);

}  // namespace art
