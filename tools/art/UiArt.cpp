/*
 * Draws interface pictures as stacked vector shapes on the Painter's Cairo context, back to front:
 * shadow or base first, then the body, then gloss and label or glyph. The Painter's gradient fills
 * and strokes leave the current path in place, so one outline can be filled and then stroked;
 * cairo_new_path must follow before the next shape, or both would be painted together. Both button
 * methods take their colours from stateColour and mark a press by moving the body down over a base
 * that stays put. Methods that choose by a part name return false for a name they don't know.
 */
#include "tools/art/UiArt.h"

#include <algorithm>
#include <cmath>

#include "tools/art/IconArt.h"

namespace art {

namespace {

// Pressed darkens the base colour, while Disabled first reduces it to its brightness and then
// blends that with a fixed blue-grey, so disabled buttons of different colours look nearly alike.
// The weights add up to 1: pure red (1, 0, 0) becomes grey 0.3 and white stays 1.
Colour stateColour(const Colour& base, UiArt::State state) {
    if (state == UiArt::State::Pressed)
        return base.darker(0.18);
    if (state == UiArt::State::Disabled) {
        double grey = base.r * 0.3 + base.g * 0.59 + base.b * 0.11;
        return Colour{grey, grey, grey, 1}.mix(Colour::rgb(150, 154, 168), 0.6);
    }
    return base;
}

// Works on its own copy, so the caller's text is unchanged. Every underscore is replaced, which
// means a label can't show one.
std::string spaced(std::string text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

}  // namespace

// An empty text counts as Normal, so the state may be left out. The match is exact and
// case-sensitive; on an unknown word the result is false and `state` keeps its old value.
bool UiArt::parseState(const std::string& text, State& state) {
    if (text.empty() || text == "normal")
        state = State::Normal;
    else if (text == "pressed")
        state = State::Pressed;
    else if (text == "disabled")
        state = State::Disabled;
    else
        return false;
    return true;
}

void UiArt::button(Painter& p, double w, double h, const Colour& base, State state, const std::string& text) {
    cairo_t* cr = p.cr();
    Colour c = stateColour(base, state);
    double edge = std::fmax(2.5, h * 0.06);
    double depth = h * 0.1;
    // The pressed button sits lower on its base, so the press reads as movement.
    double lift = state == State::Pressed ? depth * 0.3 : depth;
    // The body leaves room for the base's visible rim and for half an outline at top and bottom.
    // With h = 100, edge is 6, depth 10 and bodyH 84. The base always spans 13 to 97; the body
    // spans 3 to 87 normally and 10 to 94 when pressed, so the rim shrinks from 10 to 3.
    double bodyH = h - depth - edge;
    double y = edge / 2 + (depth - lift);
    p.roundedRect(edge / 2, edge / 2 + depth, w - edge, bodyH, bodyH / 2);
    p.setColour(c.darker(0.45));
    cairo_fill(cr);
    p.glossyRoundedRect(edge / 2, y, w - edge, bodyH, bodyH / 2, c, edge);
    if (!text.empty()) {
        Colour ink = state == State::Disabled ? Colour::rgb(110, 112, 124) : c.darker(0.6);
        // The label is centred on y, not on the picture, so it moves down together with the
        // pressed body.
        p.outlinedText(spaced(text), w / 2, y + bodyH / 2, bodyH * 0.46, Colour{1, 1, 1, 1},
                       Colour::rgb(255, 240, 210), ink, std::fmax(2, bodyH * 0.06), w - bodyH * 0.6);
    }
}

// Returns true without a glyph; otherwise the result is that of IconArt::glyph, and by then the
// disc has already been painted.
bool UiArt::roundButton(Painter& p, double w, double h, const Colour& base, State state,
                        const std::string& glyph) {
    cairo_t* cr = p.cr();
    Colour c = stateColour(base, state);
    double r = std::fmin(w, h) / 2 - 1.5;
    double depth = r * 0.1, lift = state == State::Pressed ? depth * 0.3 : depth;
    // Moving the centre up by half the depth, and shrinking both discs by as much, keeps disc and
    // base together within a 1.5 margin. For 100 x 100, r is 48.5 and depth 4.85: the disc's top
    // lies at 1.5 and the base's bottom at 98.5.
    double cx = w / 2, cy = h / 2 - depth / 2;
    p.circle(cx, cy + depth, r - depth / 2);
    p.setColour(c.darker(0.45));
    cairo_fill(cr);
    double by = cy + (depth - lift);
    double br = r - depth / 2;
    p.circle(cx, by, br);
    p.fillRadial(c.lighter(0.3), c.darker(0.15), cx, by - br * 0.4, br * 0.1, br * 1.2);
    p.stroke(c.darker(0.5), std::fmax(2.5, r * 0.07));
    // Without this the highlight's circle would join the disc's outline, and the white gradient
    // would be filled over both.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, by - br * 0.45);
    // Squashing the axes turns the circle into a flat ellipse, and the gradient is squashed with
    // it. It reaches from about 0.85 to 0.05 of br above the centre, so the gloss stays in the
    // upper half. The restore is needed so that the glyph is drawn unscaled.
    cairo_scale(cr, 1, 0.55);
    p.circle(0, 0, br * 0.72);
    p.fillVertical(Colour{1, 1, 1, 0.55}, Colour{1, 1, 1, 0.0}, -br * 0.72, br * 0.72);
    cairo_new_path(cr);
    cairo_restore(cr);
    if (glyph.empty())
        return true;
    Colour ink = state == State::Disabled ? Colour::rgb(100, 102, 114) : c.darker(0.6);
    return IconArt::glyph(p, glyph, cx, by, br * 0.6, ink);
}

void UiArt::panel(Painter& p, double w, double h, const Colour& border) {
    cairo_t* cr = p.cr();
    // The border takes 5.5% of the shorter side but at least 16: a 400 x 300 panel gets 16.5, a
    // 200 x 200 one gets 16.
    double edge = std::fmax(16, std::fmin(w, h) * 0.055);
    double radius = std::fmin(w, h) * 0.09;
    p.roundedRect(4, 8, w - 8, h - 10, radius);
    p.setColour(Colour{0, 0, 0, 0.25});
    cairo_fill(cr);
    p.glossyRoundedRect(2, 2, w - 4, h - 8, radius, border, 3);
    Colour cream = paletteColour("cream");
    double ix = 2 + edge, iy = 2 + edge, iw = w - 4 - 2 * edge, ih = h - 8 - 2 * edge;
    p.roundedRect(ix, iy, iw, ih, radius * 0.65);
    p.fillVertical(cream, cream.mix(Colour::rgb(250, 226, 190), 0.8), iy, iy + ih);
    p.stroke(border.darker(0.45), 3);
    cairo_new_path(cr);
    // A faint inner shadow along the top of the cream area.
    p.roundedRect(ix + 3, iy + 3, iw - 6, ih * 0.12, radius * 0.5);
    p.fillVertical(Colour{0.5, 0.3, 0.1, 0.12}, Colour{0.5, 0.3, 0.1, 0}, iy, iy + ih * 0.12);
    cairo_new_path(cr);
}

void UiArt::ribbon(Painter& p, double w, double h, const Colour& base) {
    cairo_t* cr = p.cr();
    double fold = w * 0.09, band = h * 0.72;
    // Folded tails behind the band.
    for (int side = -1; side <= 1; side += 2) {
        // x0 is the outer end and x1 the inner end, tucked under the band. On the right x1 - x0 is
        // negative, so the same notch formula mirrors itself. With w = 200 the left tail runs from
        // 0 to 28.8 with its notch at 11.52, and the band covers it from 18 on.
        double x0 = side < 0 ? 0 : w, x1 = side < 0 ? fold * 1.6 : w - fold * 1.6;
        cairo_move_to(cr, x0, h * 0.32);
        cairo_line_to(cr, x1, h * 0.32);
        cairo_line_to(cr, x1, h - 2);
        cairo_line_to(cr, x0, h - 2);
        cairo_line_to(cr, x0 + (x1 - x0) * 0.4, h * 0.66);
        cairo_close_path(cr);
        p.setColour(base.darker(0.3));
        cairo_fill_preserve(cr);
        p.stroke(base.darker(0.6), 2.5);
        cairo_new_path(cr);
    }
    p.roundedRect(fold, 2, w - 2 * fold, band, band * 0.18);
    p.fillVertical(base.lighter(0.25), base.darker(0.1), 2, band + 2);
    p.stroke(base.darker(0.55), 3);
    cairo_new_path(cr);
    p.roundedRect(fold + 6, 6, w - 2 * fold - 12, band * 0.4, band * 0.12);
    p.fillVertical(Colour{1, 1, 1, 0.45}, Colour{1, 1, 1, 0.05}, 6, 6 + band * 0.4);
    cairo_new_path(cr);
}

void UiArt::plate(Painter& p, double w, double h, bool solid) {
    double r = std::fmin(w, h) * 0.3;
    p.roundedRect(2, 2, w - 4, h - 4, r);
    // `solid` changes only the opacity of the dark fill; border and gloss are the same in both
    // variants.
    const double top = solid ? 1.0 : 0.72, bottom = solid ? 1.0 : 0.82;
    p.fillVertical(Colour::rgb(30, 22, 70, top), Colour::rgb(20, 14, 50, bottom), 2, h - 2);
    p.stroke(Colour::rgb(140, 160, 255, 0.8), 2.5);
    cairo_new_path(p.cr());
    p.roundedRect(5, 5, w - 10, (h - 10) * 0.45, r * 0.8);
    p.fillVertical(Colour{1, 1, 1, 0.16}, Colour{1, 1, 1, 0}, 5, 5 + (h - 10) * 0.45);
    cairo_new_path(p.cr());
}

bool UiArt::checkbox(Painter& p, double w, double h, const std::string& part) {
    cairo_t* cr = p.cr();
    double s = std::fmin(w, h);
    // Box and tick use the same centred square, so pictures of equal size line up when laid over
    // each other.
    double x = (w - s) / 2 + 2, y = (h - s) / 2 + 2, side = s - 4;
    if (part == "box" || part == "box_pressed" || part == "box_disabled") {
        Colour c = part == "box_disabled" ? Colour::rgb(200, 200, 206) : paletteColour("cream");
        if (part == "box_pressed")
            c = c.darker(0.12);
        p.roundedRect(x, y, side, side, side * 0.22);
        p.fillVertical(c.darker(0.12), c, y, y + side);
        p.stroke(part == "box_disabled" ? Colour::rgb(140, 140, 150) : paletteColour("wood").darker(0.2),
                 std::fmax(2.5, s * 0.07));
        cairo_new_path(cr);
        return true;
    }
    if (part == "tick" || part == "tick_disabled") {
        Colour c = part == "tick" ? paletteColour("green") : Colour::rgb(150, 150, 160);
        cairo_move_to(cr, x + side * 0.18, y + side * 0.52);
        cairo_line_to(cr, x + side * 0.42, y + side * 0.76);
        cairo_line_to(cr, x + side * 0.86, y + side * 0.22);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The same open path is stroked twice: the wide dark line shows as a rim around the
        // narrower bright one. With side = 100 the widths are 22 and 13, leaving a rim of 4.5 on
        // each side.
        p.stroke(c.darker(0.5), side * 0.22);
        p.stroke(c.lighter(0.1), side * 0.13);
        cairo_new_path(cr);
        return true;
    }
    return false;
}

// `fill` colours the "fill" part and the dot in the thumb; the track ignores it. Track and fill
// share one outline, so at equal size the fill covers the track exactly.
bool UiArt::slider(Painter& p, double w, double h, const std::string& part, const Colour& fill) {
    cairo_t* cr = p.cr();
    if (part == "track") {
        p.roundedRect(1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
        p.fillVertical(Colour::rgb(40, 30, 80, 0.9), Colour::rgb(80, 70, 130, 0.9), 0, h);
        p.stroke(Colour::rgb(20, 14, 50), 2.5);
        cairo_new_path(cr);
    } else if (part == "fill") {
        p.roundedRect(1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
        p.fillVertical(fill.lighter(0.35), fill.darker(0.15), 0, h);
        p.stroke(fill.darker(0.5), 2);
        cairo_new_path(cr);
        p.roundedRect(h * 0.3, h * 0.18, w - h * 0.6, h * 0.3, h * 0.15);
        p.setColour(Colour{1, 1, 1, 0.4});
        cairo_fill(cr);
    } else if (part == "thumb" || part == "thumb_pressed") {
        Colour c = part == "thumb" ? paletteColour("cream") : paletteColour("cream").darker(0.15);
        // The margin of 2 leaves room for the shadow, which sits 1.5 lower: with a size of 40, r
        // is 18 and the shadow ends at 39.5.
        double r = std::fmin(w, h) / 2 - 2;
        p.circle(w / 2, h / 2 + 1.5, r);
        p.setColour(Colour{0, 0, 0, 0.3});
        cairo_fill(cr);
        p.circle(w / 2, h / 2, r);
        p.fillRadial(Colour{1, 1, 1, 1}, c.darker(0.1), w / 2 - r * 0.3, h / 2 - r * 0.4, 0, r * 1.2);
        p.stroke(paletteColour("wood").darker(0.3), 2.5);
        cairo_new_path(cr);
        p.circle(w / 2, h / 2, r * 0.35);
        p.setColour(fill);
        cairo_fill(cr);
    } else {
        return false;
    }
    return true;
}

}  // namespace art
