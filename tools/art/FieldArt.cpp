/*
 * Paints a jar as two pictures that line up when laid over each other, since both take their
 * measurements from JarShape::forSize. The collector fills the whole silhouette, then the dark
 * opening and the far half of the lip; the rim fills the front face, a gloss band, the near half
 * of the lip and an optional value. The helpers only build a path in the Cairo context; their
 * callers paint it and clear it.
 */
#include "tools/art/FieldArt.h"

#include <cmath>

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

void ellipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1,
                bool negative) {
    // The scale is undone before the path is stroked, so the arc is elliptical but the pen keeps
    // an even width. Both radii must be non-zero, as Cairo rejects a zero scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (negative)
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    else
        cairo_arc(cr, 0, 0, 1, a0, a1);
    cairo_restore(cr);
}

// Outline of the whole jar: opening's upper half, sides, rounded bottom.
void silhouette(cairo_t* cr, const FieldArt::JarShape& s) {
    cairo_new_path(cr);
    // With y pointing down, angles growing from pi to 2 pi pass over the top and end at the lip's
    // right end, where the side curve starts.
    ellipseArc(cr, s.cx, s.lipY, s.lipRx, s.lipRy, kPi, 2 * kPi, false);
    double bx = s.cx + s.bottomHalfWidth;
    cairo_curve_to(cr, s.cx + s.lipRx, s.lipY + (s.bottomY - s.lipY) * 0.5, bx, s.bottomY - s.corner * 2, bx,
                   s.bottomY - s.corner);
    cairo_arc(cr, bx - s.corner, s.bottomY - s.corner, s.corner, 0, kPi / 2);
    double ax = s.cx - s.bottomHalfWidth;
    cairo_arc(cr, ax + s.corner, s.bottomY - s.corner, s.corner, kPi / 2, kPi);
    cairo_curve_to(cr, ax, s.bottomY - s.corner * 2, s.cx - s.lipRx, s.lipY + (s.bottomY - s.lipY) * 0.5,
                   s.cx - s.lipRx, s.lipY);
    cairo_close_path(cr);
}

// The front face: below the opening's lower half.
void frontFace(cairo_t* cr, const FieldArt::JarShape& s) {
    cairo_new_path(cr);
    // Angles falling from pi to 0 dip through the near edge of the ellipse. This is the only
    // difference from silhouette, so the sides and bottom of both coincide.
    ellipseArc(cr, s.cx, s.lipY, s.lipRx, s.lipRy, kPi, 0, true);
    double bx = s.cx + s.bottomHalfWidth;
    cairo_curve_to(cr, s.cx + s.lipRx, s.lipY + (s.bottomY - s.lipY) * 0.5, bx, s.bottomY - s.corner * 2, bx,
                   s.bottomY - s.corner);
    cairo_arc(cr, bx - s.corner, s.bottomY - s.corner, s.corner, 0, kPi / 2);
    double ax = s.cx - s.bottomHalfWidth;
    cairo_arc(cr, ax + s.corner, s.bottomY - s.corner, s.corner, kPi / 2, kPi);
    cairo_curve_to(cr, ax, s.bottomY - s.corner * 2, s.cx - s.lipRx, s.lipY + (s.bottomY - s.lipY) * 0.5,
                   s.cx - s.lipRx, s.lipY);
    cairo_close_path(cr);
}

}  // namespace

// For 200 x 250 the opening is centred at (100, 34) with radii 96 and 30, and the bottom lies at
// 247 with half width 72. The margins leave room for the strokes.
FieldArt::JarShape FieldArt::JarShape::forSize(double w, double h) {
    JarShape s;
    s.w = w;
    s.h = h;
    s.cx = w / 2;
    s.lipRx = w / 2 - 4;
    s.lipRy = h * 0.12;
    s.lipY = s.lipRy + 4;
    s.bottomHalfWidth = w * 0.36;
    s.bottomY = h - 3;
    s.corner = w * 0.1;
    return s;
}

void FieldArt::collector(Painter& p, double w, double h, const Colour& base) {
    cairo_t* cr = p.cr();
    JarShape s = JarShape::forSize(w, h);
    silhouette(cr, s);
    p.fillVertical(base.darker(0.1), base.darker(0.4), 0, h);
    p.stroke(base.darker(0.65), 3);
    cairo_new_path(cr);
    // Inside of the opening, darkest at the back.
    cairo_new_path(cr);
    ellipseArc(cr, s.cx, s.lipY, s.lipRx - 4, s.lipRy - 3, 0, 2 * kPi, false);
    p.fillRadial(base.darker(0.5), Colour::rgb(10, 6, 24), s.cx, s.lipY + s.lipRy, s.lipRy * 0.2, s.lipRx);
    cairo_new_path(cr);
    // Back lip.
    ellipseArc(cr, s.cx, s.lipY, s.lipRx - 2, s.lipRy - 1.5, kPi, 2 * kPi, false);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    p.stroke(base.darker(0.55), 7);
    p.stroke(base.lighter(0.25), 3.5);
    cairo_new_path(cr);
}

void FieldArt::rim(Painter& p, double w, double h, const Colour& base, const std::string& value) {
    cairo_t* cr = p.cr();
    JarShape s = JarShape::forSize(w, h);
    frontFace(cr, s);
    p.fillVertical(base.lighter(0.3), base.darker(0.25), s.lipY, h);
    p.stroke(base.darker(0.65), 3);
    cairo_new_path(cr);
    // Gloss down the left of the face.
    cairo_save(cr);
    // The face is traced again as a clip, so the gloss band, which runs past the bottom, is cut to
    // the jar.
    frontFace(cr, s);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, s.cx - s.lipRx * 0.75, s.lipY, s.lipRx * 0.28, h);
    p.fillVertical(Colour{1, 1, 1, 0.4}, Colour{1, 1, 1, 0.05}, s.lipY, h);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Front lip, brighter than the back one.
    ellipseArc(cr, s.cx, s.lipY, s.lipRx - 2, s.lipRy - 1.5, kPi, 0, true);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    p.stroke(base.darker(0.6), 9);
    p.stroke(base.lighter(0.55), 5);
    cairo_new_path(cr);
    if (!value.empty()) {
        // High on the face, just under the lip: the HUD's prop bar covers the jars' lower part.
        double ty = s.lipY + s.lipRy + (s.bottomY - s.lipY - s.lipRy) * 0.22;
        // For 200 x 250 the text's y is 64 + 183 * 0.22, about 104.
        p.outlinedText(value, s.cx, ty, h * 0.3, Colour{1, 1, 1, 1}, Colour::rgb(255, 236, 170),
                       base.darker(0.7), std::fmax(2, h * 0.03), s.bottomHalfWidth * 1.7);
    }
}

}  // namespace art
