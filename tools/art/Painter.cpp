/*
 * Wraps one Cairo context in helpers that build paths, paint them and set text. The shape helpers
 * append a closed sub-path to the current path, so several calls can form one figure. The fill,
 * stroke and shadow helpers then paint that path and leave it in place, which lets a caller stack
 * shadow, gradient and outline on one shape. The caller must therefore clear the path before the
 * next shape, or the old one is painted again. The panel and text helpers run the whole sequence
 * themselves and end with an empty path.
 */
#include "tools/art/Painter.h"

#include <cmath>

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void Painter::setColour(const Colour& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Painter::roundedRect(double x, double y, double w, double h, double radius) {
    // Limits the corner to half the shorter side so that opposite arcs never overlap: 68 x 44 with
    // radius 30 gets 22, a capsule with round ends.
    double r = std::fmin(radius, std::fmin(w, h) / 2);
    // Without a new sub-path the first arc would be joined by a line to whatever point the path
    // ended on. The straight sides need no calls, as Cairo joins each arc to the one before.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr_);
}

void Painter::circle(double cx, double cy, double radius) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Painter::star(double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up, since y grows downwards, and alternates outer and inner vertices: 5
        // points give 10 vertices, 36 degrees apart.
        double angle = rotation - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

bool Painter::symbol(const std::string& name, double cx, double cy, double s) {
    cairo_t* cr = cr_;
    if (name == "circle") {
        // A ring, so it still reads as a symbol and not as a plain dot.
        circle(cx, cy, s * 0.82);
        cairo_new_sub_path(cr);
        // The inner circle runs against the outer one, so under Cairo's default winding rule the
        // two cancel and leave a hole. Drawn the same way round, it would fill solid.
        cairo_arc_negative(cr, cx, cy, s * 0.42, 2 * kPi, 0);
        cairo_close_path(cr);
    } else if (name == "triangle") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s * 0.95);
        cairo_line_to(cr, cx + s * 0.92, cy + s * 0.68);
        cairo_line_to(cr, cx - s * 0.92, cy + s * 0.68);
        cairo_close_path(cr);
    } else if (name == "square") {
        roundedRect(cx - s * 0.68, cy - s * 0.68, s * 1.36, s * 1.36, s * 0.18);
    } else if (name == "diamond") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s);
        cairo_line_to(cr, cx + s * 0.72, cy);
        cairo_line_to(cr, cx, cy + s);
        cairo_line_to(cr, cx - s * 0.72, cy);
        cairo_close_path(cr);
    } else if (name == "star") {
        // The top point reaches s above the star's centre but the lower ones only about 0.81 s
        // below, so a small shift down makes it look better centred.
        star(cx, cy + s * 0.06, s * 1.0, s * 0.45, 5);
    } else if (name == "drop") {
        // A teardrop, point up: round below, two flanks meeting at the tip.
        double r = s * 0.62, by = cy + s * 0.3;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s * 0.98);
        // The last control point lies straight above the end point, so the flank arrives
        // vertically and runs into the round bottom without a corner.
        cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.55, cx + r, by - r * 0.85, cx + r, by);
        cairo_arc(cr, cx, by, r, 0, kPi);
        cairo_curve_to(cr, cx - r, by - r * 0.85, cx - s * 0.2, cy - s * 0.55, cx, cy - s * 0.98);
        cairo_close_path(cr);
    } else if (name == "heart") {
        double y = cy - s * 0.35;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy + s * 0.9);
        cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.55, cx - s * 1.05, cy + s * 0.15, cx - s * 0.95, y);
        cairo_curve_to(cr, cx - s * 0.85, cy - s * 0.95, cx - s * 0.15, cy - s * 0.95, cx, y);
        cairo_curve_to(cr, cx + s * 0.15, cy - s * 0.95, cx + s * 0.85, cy - s * 0.95, cx + s * 0.95, y);
        cairo_curve_to(cr, cx + s * 1.05, cy + s * 0.15, cx + s * 0.35, cy + s * 0.55, cx, cy + s * 0.9);
        cairo_close_path(cr);
    } else if (name == "cross") {
        double a = s * 0.3, b = s * 0.88;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - a, cy - b);
        cairo_line_to(cr, cx + a, cy - b);
        cairo_line_to(cr, cx + a, cy - a);
        cairo_line_to(cr, cx + b, cy - a);
        cairo_line_to(cr, cx + b, cy + a);
        cairo_line_to(cr, cx + a, cy + a);
        cairo_line_to(cr, cx + a, cy + b);
        cairo_line_to(cr, cx - a, cy + b);
        cairo_line_to(cr, cx - a, cy + a);
        cairo_line_to(cr, cx - b, cy + a);
        cairo_line_to(cr, cx - b, cy - a);
        cairo_line_to(cr, cx - a, cy - a);
        cairo_close_path(cr);
    } else if (name == "moon") {
        // Crescent: outer arc of a circle minus an offset circle, as one closed outline.
        double r = s * 0.92, ox = s * 0.45, oy = -s * 0.22, r2 = s * 0.78;
        double d = std::hypot(ox, oy);
        // Finds where the two circles cross: a is the distance from the outer centre to their
        // common chord, h half the chord's length. For s = 1, d is about 0.50, a 0.49 and h 0.78.
        double a = (r * r - r2 * r2 + d * d) / (2 * d);
        // The clamp keeps the root real if the ratios are ever changed so that the circles no
        // longer meet.
        double h = std::sqrt(std::fmax(r * r - a * a, 0));
        double bx = cx + a * ox / d, by = cy + a * oy / d;
        double p1x = bx + h * oy / d, p1y = by - h * ox / d;
        double p2x = bx - h * oy / d, p2y = by + h * ox / d;
        // Each crossing point is turned into an angle twice, as seen from the outer centre and
        // from the offset one, because each arc needs angles about its own centre.
        double t1 = std::atan2(p1y - cy, p1x - cx), t2 = std::atan2(p2y - cy, p2x - cx);
        double u1 = std::atan2(p1y - (cy + oy), p1x - (cx + ox)),
               u2 = std::atan2(p2y - (cy + oy), p2x - (cx + ox));
        cairo_new_sub_path(cr);
        // The long way round the outer circle, back along the inner one: the fat crescent.
        cairo_arc_negative(cr, cx, cy, r, t1, t2);
        // Goes from the second crossing back to the first, the reverse of the outer arc, so the
        // outline closes without a jump.
        cairo_arc(cr, cx + ox, cy + oy, r2, u2, u1);
        cairo_close_path(cr);
    } else if (name == "bolt") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + s * 0.2, cy - s);
        cairo_line_to(cr, cx - s * 0.62, cy + s * 0.12);
        cairo_line_to(cr, cx - s * 0.02, cy + s * 0.12);
        cairo_line_to(cr, cx - s * 0.22, cy + s);
        cairo_line_to(cr, cx + s * 0.62, cy - s * 0.16);
        cairo_line_to(cr, cx + s * 0.04, cy - s * 0.16);
        cairo_close_path(cr);
    } else if (name == "paw") {
        circle(cx, cy + s * 0.32, s * 0.46);
        circle(cx - s * 0.62, cy - s * 0.2, s * 0.22);
        circle(cx - s * 0.22, cy - s * 0.62, s * 0.22);
        circle(cx + s * 0.22, cy - s * 0.62, s * 0.22);
        circle(cx + s * 0.62, cy - s * 0.2, s * 0.22);
    } else if (name == "spiral") {
        cairo_new_sub_path(cr);
        for (int i = 0; i <= 40; ++i) {
            // Makes 1.6 turns while the radius grows from 0.15 s to s.
            double t = i / 40.0, a = t * 3.2 * kPi, r = s * (0.15 + 0.85 * t);
            double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        for (int i = 40; i >= 0; --i) {
            // Returns along the same angles on a smaller radius, giving the line a thickness that
            // grows from 0.1 s at the centre to 0.3 s at the end.
            double t = i / 40.0, a = t * 3.2 * kPi, r = s * (0.15 + 0.85 * t) - s * (0.1 + 0.2 * t);
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    } else {
        // No path has been added at this point.
        return false;
    }
    return true;
}

void Painter::fillVertical(const Colour& top, const Colour& bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(p);
}

void Painter::fillRadial(const Colour& inner, const Colour& outer, double cx, double cy, double r0,
                         double r1) {
    // Both circles share a centre, so the colour is flat inside r0 and beyond r1. Passing a centre
    // up and left of the shape's own gives an off-centre highlight.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

// The line is centred on the path, so half the width falls outside the shape.
void Painter::stroke(const Colour& c, double width) {
    setColour(c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
}

// Call this before filling the shape, as the shadow is painted over whatever is already there.
void Painter::softShadow(double dx, double dy, double alpha) {
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_save(cr_);
    // Strokes of 7.5, 5 and 2.5 reach 3.75, 2.5 and 1.25 past the edge, so fewer layers overlap
    // further out and the rim fades.
    for (int i = 3; i >= 1; --i) {
        cairo_new_path(cr_);
        cairo_save(cr_);
        cairo_translate(cr_, dx, dy);
        cairo_append_path(cr_, path);
        // Undoes only the shift; the path is not part of Cairo's saved state and stays where it
        // was appended.
        cairo_restore(cr_);
        cairo_set_source_rgba(cr_, 0, 0, 0, alpha / 3);
        cairo_set_line_width(cr_, i * 2.5);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

void Painter::glossyRoundedRect(double x, double y, double w, double h, double radius, const Colour& base,
                                double outline) {
    roundedRect(x, y, w, h, radius);
    fillVertical(base.lighter(0.25), base.darker(0.12), y, y + h);
    stroke(base.darker(0.5), outline);
    cairo_new_path(cr_);
    // Inner light edge and the gloss band on the upper half.
    double inset = outline * 0.9;
    roundedRect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius - inset);
    stroke(base.lighter(0.45).withAlpha(0.55), outline * 0.5);
    cairo_new_path(cr_);
    double gx = x + inset * 2.2, gy = y + inset * 1.8, gw = w - inset * 4.4, gh = (h - inset * 3.6) * 0.45;
    roundedRect(gx, gy, gw, gh, std::fmin(radius, gh / 2));
    fillVertical(Colour{1, 1, 1, 0.55}, Colour{1, 1, 1, 0.05}, gy, gy + gh);
    cairo_new_path(cr_);
}

void Painter::outlinedText(const std::string& text, double cx, double cy, double size, const Colour& top,
                           const Colour& bottom, const Colour& outline, double outlineWidth,
                           double maxWidth) {
    cairo_save(cr_);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, text.c_str(), &ext);
    double scale = 1.0;
    // Only ever shrinks, and 0 means no limit. Text 190 wide with an outline of 5 needs 200, so a
    // limit of 100 gives a scale of 0.5, outline included.
    if (maxWidth > 0 && ext.width + 2 * outlineWidth > maxWidth)
        scale = maxWidth / (ext.width + 2 * outlineWidth);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, scale, scale);
    cairo_new_path(cr_);
    // Text is placed by its baseline origin, so the bearings are taken off to put the middle of
    // the inked box, not of the baseline, on (cx, cy).
    cairo_move_to(cr_, -ext.x_bearing - ext.width / 2, -ext.y_bearing - ext.height / 2);
    cairo_text_path(cr_, text.c_str());
    if (outlineWidth > 0) {
        setColour(outline);
        // Doubled because the fill then covers the inner half, leaving outlineWidth visible around
        // the letters.
        cairo_set_line_width(cr_, outlineWidth * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }
    fillVertical(top, bottom, -ext.height / 2, ext.height / 2);
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

}  // namespace art
