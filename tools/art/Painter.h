#pragma once

#include <cairo.h>

#include <string>

#include "tools/art/Colour.h"

namespace art {

// Drawing helpers over one Cairo context: the shapes, gradients and outlined text that the
// art families share. Coordinates are Cairo's (origin top-left, y down), in pixels.
class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}
    cairo_t* cr() const { return cr_; }

    void setColour(const Colour& c);

    // Paths (they start a new path; fill or stroke afterwards).
    void roundedRect(double x, double y, double w, double h, double radius);
    void circle(double cx, double cy, double radius);
    void star(double cx, double cy, double outer, double inner, int points, double rotation = 0);
    // One of the bubble symbols: circle, triangle, square, diamond, star, heart, cross, moon,
    // and for the special kinds bolt, paw and spiral.
    // `size` is the radius of the circle the symbol fits in. False for an unknown name.
    bool symbol(const std::string& name, double cx, double cy, double size);

    // Fills the current path with a top-to-bottom gradient between y0 and y1 (keeps the path).
    void fillVertical(const Colour& top, const Colour& bottom, double y0, double y1);
    void fillRadial(const Colour& inner, const Colour& outer, double cx, double cy, double r0, double r1);
    void stroke(const Colour& c, double width);  // keeps the path

    // Soft shadow under the current shape: the path drawn a few times, offset and faint.
    void softShadow(double dx, double dy, double alpha);

    // Glossy capsule or panel: body gradient, darker outline, a highlight on the upper half.
    void glossyRoundedRect(double x, double y, double w, double h, double radius, const Colour& base,
                           double outline);

    // Bold text centred on (cx, cy) with a dark outline and a vertical gradient fill; the
    // text shrinks to fit maxWidth when given.
    void outlinedText(const std::string& text, double cx, double cy, double size, const Colour& top,
                      const Colour& bottom, const Colour& outline, double outlineWidth, double maxWidth = 0);

private:
    cairo_t* cr_;
};

}  // namespace art
