/*
 * Paints bubbles and guide dots in layers from back to front, so the order of the blocks matters.
 * Shapes scale with the radius, while line widths and the symbol's shadow offset are fixed
 * amounts. The symbol calls' results are not checked here, so callers must pass a known symbol
 * name.
 */
#include "tools/art/BubbleArt.h"

#include <cmath>

namespace art {

void BubbleArt::bubble(Painter& p, double w, double h, const Colour& base, const std::string& symbol) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2;
    // Leaves room for the rim: its 1.6 wide line is centred on the circle and reaches 0.8 outside
    // it.
    double r = std::fmin(w, h) / 2 - 0.75;

    // Body: light from the upper left, deep shade at the lower right edge.
    p.circle(cx, cy, r);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.32, cy - r * 0.36, r * 0.05, cx, cy, r);
    Colour light = base.lighter(0.55), mid = base, deep = base.darker(0.45);
    cairo_pattern_add_color_stop_rgba(body, 0.0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.55, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 1.0, deep.r, deep.g, deep.b, 1);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    p.stroke(base.darker(0.6), 1.6);
    cairo_new_path(cr);

    // Reflected light along the lower right inside of the rim.
    cairo_save(cr);
    p.circle(cx, cy, r - 1.5);
    cairo_clip(cr);
    p.circle(cx + r * 0.12, cy + r * 0.14, r * 0.98);
    // Without a new sub-path, cairo would join the first circle to the start of the arc with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx - r * 0.06, cy - r * 0.06, r * 0.9, 2 * 3.14159265358979, 0);
    // Even-odd fills only where exactly one of the two shifted circles lies, leaving their overlap
    // unlit.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.setColour(base.lighter(0.6).withAlpha(0.45));
    cairo_fill(cr);
    cairo_restore(cr);

    // Symbol: pale, embossed with the kind's dark shade so it reads on every colour.
    double s = r * 0.46;
    double sy = cy + r * 0.04;
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The dark copy, shifted right and down, goes first so that the pale symbol covers all but its
    // edge.
    p.symbol(symbol, cx + 1.2, sy + 1.6, s);
    p.setColour(base.darker(0.65).withAlpha(0.55));
    cairo_fill(cr);
    p.symbol(symbol, cx, sy, s);
    p.fillVertical(Colour{1, 1, 1, 0.97}, base.lighter(0.6), sy - s, sy + s);
    p.stroke(base.darker(0.55), 1.6);
    cairo_new_path(cr);
    cairo_restore(cr);

    // Specular highlight: a soft oval and a small sharp spot.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.38, cy - r * 0.5);
    cairo_rotate(cr, -0.6);
    // Squashes circle and gradient together into a tilted oval, 0.36 r by about 0.2 r in
    // half-axes.
    cairo_scale(cr, 1.0, 0.55);
    p.circle(0, 0, r * 0.36);
    p.fillRadial(Colour{1, 1, 1, 0.9}, Colour{1, 1, 1, 0.0}, 0, 0, 0, r * 0.36);
    cairo_new_path(cr);
    cairo_restore(cr);
    p.circle(cx - r * 0.46, cy - r * 0.52, r * 0.09);
    p.setColour(Colour{1, 1, 1, 0.95});
    cairo_fill(cr);
}

void BubbleArt::guideDot(Painter& p, double w, double h, const Colour& base, const std::string& symbol) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2, r = std::fmin(w, h) / 2;
    p.circle(cx, cy, r);
    // The glow reaches zero alpha exactly at the circle's edge, so no hard border shows.
    p.fillRadial(base.lighter(0.3).withAlpha(0.55), base.withAlpha(0.0), cx, cy, r * 0.2, r);
    cairo_new_path(cr);
    double s = r * 0.62;
    p.symbol(symbol, cx, cy, s);
    p.fillVertical(base.lighter(0.65), base, cy - s, cy + s);
    p.stroke(base.darker(0.5), 1.2);
    cairo_new_path(cr);
}

}  // namespace art
