/*
 * Draws the interface glyphs and the larger pictures as cairo vector paths. glyph and picture
 * choose a drawing by name and return false for a name they don't know, while coin, bigStar,
 * padlock and cutGem can also be called directly. The shapes work on the context's one current
 * path: a shape is added to it, painted in layers from back to front, then cleared. Painter's
 * fills and strokes leave the path in place, which is why the explicit cairo_new_path calls
 * matter; a forgotten one would carry an old shape into the next. Sizes are mostly fractions of a
 * radius or half-size, with y pointing down.
 */
#include "tools/art/IconArt.h"

#include <cmath>

#include "tools/art/BubbleArt.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite{1, 1, 1, 1};

// Strokes the current path as a thick white line with a dark edge (for line-shaped glyphs).
void outlinedStroke(Painter& p, double width, const Colour& outline) {
    // Round caps give open lines such as the chevrons soft ends. The cap stays set on the context,
    // so later strokes inherit it unless they set their own.
    cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_ROUND);
    // The dark line goes first and is 5 units wider, so 2.5 units of it show on either side of the
    // white one. That edge doesn't scale with the glyph.
    p.stroke(outline, width + 5);
    p.stroke(kWhite, width);
    cairo_new_path(p.cr());
}

// Fills the current path white with a dark edge (for solid glyphs).
void outlinedFill(Painter& p, const Colour& outline) {
    // The stroke is centred on the outline, and the fill then covers its inner half, leaving a 2.5
    // unit edge outside. Stroking first also hides the lines inside overlapping parts. The final
    // cairo_fill clears the path.
    p.stroke(outline, 5);
    p.setColour(kWhite);
    cairo_fill(p.cr());
}

// Fills only the left side of the glyph's area, from cx - 0.75s to cx, which leaves the right side
// free for the sound waves.
void speaker(Painter& p, double cx, double cy, double s, const Colour& outline) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.75, cy - s * 0.28);
    cairo_line_to(cr, cx - s * 0.4, cy - s * 0.28);
    cairo_line_to(cr, cx, cy - s * 0.65);
    cairo_line_to(cr, cx, cy + s * 0.65);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.75, cy + s * 0.28);
    cairo_close_path(cr);
    outlinedFill(p, outline);
}

void note(Painter& p, double cx, double cy, double s, const Colour& outline) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // Two heads joined by a beam.
    p.circle(cx - s * 0.42, cy + s * 0.5, s * 0.22);
    p.circle(cx + s * 0.38, cy + s * 0.36, s * 0.22);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s * 0.26, cy + s * 0.5);
    cairo_line_to(cr, cx - s * 0.26, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.56, cy - s * 0.7);
    cairo_line_to(cr, cx + s * 0.56, cy + s * 0.36);
    cairo_line_to(cr, cx + s * 0.44, cy + s * 0.36);
    cairo_line_to(cr, cx + s * 0.44, cy - s * 0.42);
    cairo_line_to(cr, cx - s * 0.14, cy - s * 0.28);
    cairo_line_to(cr, cx - s * 0.14, cy + s * 0.5);
    cairo_close_path(cr);
    // The heads overlap the stems. The winding rule fills such overlaps as long as the parts turn
    // the same way, where the even-odd rule would cut holes in them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    outlinedFill(p, outline);
}

// The "off" mark, a red diagonal from upper left to lower right. It has to be drawn after the
// glyph it crosses out.
void slash(Painter& p, double cx, double cy, double s, const Colour& outline) {
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx - s * 0.75, cy - s * 0.75);
    cairo_line_to(p.cr(), cx + s * 0.75, cy + s * 0.75);
    cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_ROUND);
    p.stroke(outline, s * 0.22 + 5);
    p.stroke(Colour::rgb(255, 80, 80), s * 0.22);
    cairo_new_path(p.cr());
}

}  // namespace

// Draws a glyph centred on (cx, cy), where s is roughly half its size. An unknown name paints
// nothing but still clears the current path. Line cap and fill rule may be changed on the context
// afterwards, so a caller that depends on them should save and restore.
bool IconArt::glyph(Painter& p, const std::string& name, double cx, double cy, double s,
                    const Colour& outline) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    if (name == "pause") {
        // The bars cover -0.5s to -0.16s and 0.16s to 0.5s, so the gap is centred on cx.
        p.roundedRect(cx - s * 0.5, cy - s * 0.6, s * 0.34, s * 1.2, s * 0.08);
        p.roundedRect(cx + s * 0.16, cy - s * 0.6, s * 0.34, s * 1.2, s * 0.08);
        outlinedFill(p, outline);
    } else if (name == "play") {
        // The triangle reaches further right than left so that its weight sits near the middle:
        // the centroid is at cx - 0.05s.
        cairo_move_to(cr, cx - s * 0.4, cy - s * 0.65);
        cairo_line_to(cr, cx + s * 0.65, cy);
        cairo_line_to(cr, cx - s * 0.4, cy + s * 0.65);
        cairo_close_path(cr);
        outlinedFill(p, outline);
    } else if (name == "sound_on" || name == "sound_off") {
        // Moved left by 0.1s to balance the waves, whose outer one reaches about cx + 0.81s.
        speaker(p, cx - s * 0.1, cy, s, outline);
        if (name == "sound_on") {
            for (int i = 1; i <= 2; ++i) {
                cairo_new_path(cr);
                // The radii come to 0.58s and 0.86s, and the arcs open about 46 degrees above and
                // below the horizontal.
                cairo_arc(cr, cx - s * 0.05, cy, s * (0.3 + 0.28 * i), -0.8, 0.8);
                outlinedStroke(p, s * 0.13, outline);
            }
        } else {
            slash(p, cx, cy, s, outline);
        }
    } else if (name == "music_on" || name == "music_off") {
        note(p, cx, cy, s, outline);
        if (name == "music_off")
            slash(p, cx, cy, s, outline);
    } else if (name == "home") {
        // One closed outline of roof, walls and door. The door is a notch in the bottom edge
        // rather than a shape of its own, so the background shows through it.
        cairo_move_to(cr, cx, cy - s * 0.75);
        cairo_line_to(cr, cx + s * 0.78, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.52, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.52, cy + s * 0.68);
        cairo_line_to(cr, cx + s * 0.14, cy + s * 0.68);
        cairo_line_to(cr, cx + s * 0.14, cy + s * 0.22);
        cairo_line_to(cr, cx - s * 0.14, cy + s * 0.22);
        cairo_line_to(cr, cx - s * 0.14, cy + s * 0.68);
        cairo_line_to(cr, cx - s * 0.52, cy + s * 0.68);
        cairo_line_to(cr, cx - s * 0.52, cy - s * 0.02);
        cairo_line_to(cr, cx - s * 0.78, cy - s * 0.02);
        cairo_close_path(cr);
        outlinedFill(p, outline);
    } else if (name == "replay") {
        // Circular arrow, travelling clockwise, with its head at the end of the arc.
        double a0 = -kPi * 0.3, a1 = kPi * 1.35, rr = s * 0.55;
        // Angles grow clockwise because y points down. The arc runs from -54 to 243 degrees,
        // leaving a gap of 63 degrees at the top for the arrowhead.
        cairo_arc(cr, cx, cy, rr, a0, a1);
        outlinedStroke(p, s * 0.2, outline);
        // The arc's end, here about (cx - 0.25s, cy - 0.49s). The head is built from this point
        // and the two directions below, so it follows if a1 or rr changes.
        double ex = cx + rr * std::cos(a1), ey = cy + rr * std::sin(a1);
        double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
        double nx = std::cos(a1), ny = std::sin(a1);   // outwards
        // The tip lies 0.42s ahead of the arc's end, while the base sits 0.05s behind it and is
        // 0.64s wide, so the head covers the line's round cap.
        cairo_move_to(cr, ex + tx * s * 0.42, ey + ty * s * 0.42);
        cairo_line_to(cr, ex + nx * s * 0.32 - tx * s * 0.05, ey + ny * s * 0.32 - ty * s * 0.05);
        cairo_line_to(cr, ex - nx * s * 0.32 - tx * s * 0.05, ey - ny * s * 0.32 - ty * s * 0.05);
        cairo_close_path(cr);
        outlinedFill(p, outline);
    } else if (name == "next" || name == "back") {
        double d = name == "next" ? 1 : -1;
        for (int i = 0; i < 2; ++i) {
            // d mirrors the whole glyph. For "next" the chevrons start at -0.4s and 0.1s and point
            // to 0.1s and 0.6s; for "back" the signs are reversed.
            double x = cx + d * (i * s * 0.5 - s * 0.4);
            cairo_move_to(cr, x, cy - s * 0.6);
            cairo_line_to(cr, x + d * s * 0.5, cy);
            cairo_line_to(cr, x, cy + s * 0.6);
        }
        outlinedStroke(p, s * 0.22, outline);
    } else if (name == "close") {
        // Both strokes of the cross share one path, so the dark edge is laid down for both before
        // any white. Drawn one after the other, the second's edge would cut across the first. The
        // plus below works the same way.
        cairo_move_to(cr, cx - s * 0.5, cy - s * 0.5);
        cairo_line_to(cr, cx + s * 0.5, cy + s * 0.5);
        cairo_move_to(cr, cx + s * 0.5, cy - s * 0.5);
        cairo_line_to(cr, cx - s * 0.5, cy + s * 0.5);
        outlinedStroke(p, s * 0.26, outline);
    } else if (name == "plus") {
        cairo_move_to(cr, cx - s * 0.55, cy);
        cairo_line_to(cr, cx + s * 0.55, cy);
        cairo_move_to(cr, cx, cy - s * 0.55);
        cairo_line_to(cr, cx, cy + s * 0.55);
        outlinedStroke(p, s * 0.28, outline);
    } else if (name == "settings") {
        p.star(cx, cy, s * 0.78, s * 0.58, 8);
        // Without a new sub-path, cairo would join the arc to the current point with a straight
        // line.
        cairo_new_sub_path(cr);
        // The hole's circle is drawn backwards because, under the winding rule, it stays open only
        // if it turns against the star around it.
        cairo_arc_negative(cr, cx, cy, s * 0.25, 2 * kPi, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        outlinedFill(p, outline);
    } else if (name == "share") {
        p.circle(cx + s * 0.45, cy - s * 0.45, s * 0.2);
        p.circle(cx - s * 0.45, cy, s * 0.2);
        p.circle(cx + s * 0.45, cy + s * 0.45, s * 0.2);
        outlinedFill(p, outline);
        // The links are one line bent at the left node, drawn over the filled nodes so that the
        // white parts join up.
        cairo_move_to(cr, cx + s * 0.45, cy - s * 0.45);
        cairo_line_to(cr, cx - s * 0.45, cy);
        cairo_line_to(cr, cx + s * 0.45, cy + s * 0.45);
        outlinedStroke(p, s * 0.12, outline);
    } else if (name == "video") {
        // The body ends at 0.25s and the lens starts at 0.3s, which keeps the two apart as
        // separate shapes.
        p.roundedRect(cx - s * 0.75, cy - s * 0.45, s * 1.0, s * 0.9, s * 0.15);
        cairo_move_to(cr, cx + s * 0.3, cy - s * 0.1);
        cairo_line_to(cr, cx + s * 0.75, cy - s * 0.4);
        cairo_line_to(cr, cx + s * 0.75, cy + s * 0.4);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.1);
        cairo_close_path(cr);
        outlinedFill(p, outline);
    } else {
        return false;
    }
    cairo_new_path(cr);
    return true;
}

// Draws a coin of radius r in layers: edge, face, inner ring, star and gloss. The path should be
// empty on entry, because p.circle adds to whatever is there.
void IconArt::coin(Painter& p, double cx, double cy, double r) {
    cairo_t* cr = p.cr();
    Colour gold = paletteColour("gold");
    // A darker disc 0.08r lower shows below the face as the coin's thickness, so the drawing
    // reaches 1.08r beneath the centre.
    p.circle(cx, cy + r * 0.08, r);
    p.setColour(gold.darker(0.45));
    cairo_fill(cr);
    p.circle(cx, cy, r);
    p.fillRadial(gold.lighter(0.5), gold.darker(0.15), cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 1.1);
    // The lower limit keeps the outline visible on small coins; it takes over when r is below
    // 18.75.
    p.stroke(gold.darker(0.55), std::fmax(1.5, r * 0.08));
    cairo_new_path(cr);
    p.circle(cx, cy, r * 0.74);
    p.stroke(gold.darker(0.3), std::fmax(1, r * 0.06));
    cairo_new_path(cr);
    p.star(cx, cy + r * 0.03, r * 0.5, r * 0.22, 5);
    p.fillVertical(gold.lighter(0.75), gold.lighter(0.2), cy - r * 0.5, cy + r * 0.5);
    p.stroke(gold.darker(0.4), std::fmax(1, r * 0.05));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.4, cy - r * 0.45);
    // Squashing the context turns the circle and its gradient into a flat ellipse. cairo_restore
    // doesn't bring back the path, so it is cleared separately.
    cairo_scale(cr, 1, 0.5);
    p.circle(0, 0, r * 0.3);
    p.fillRadial(Colour{1, 1, 1, 0.8}, Colour{1, 1, 1, 0}, 0, 0, 0, r * 0.3);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Draws a five-pointed star, gold when lit and grey when not. As in coin, the path must be empty
// on entry.
void IconArt::bigStar(Painter& p, double cx, double cy, double r, bool lit) {
    cairo_t* cr = p.cr();
    Colour base = lit ? paletteColour("gold") : Colour::rgb(120, 116, 140);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A translucent dark copy, slightly larger and 0.1r lower, acts as the star's shadow and must
    // come first.
    p.star(cx, cy + r * 0.1, r, r * 0.5, 5);
    p.setColour(base.darker(0.55).withAlpha(0.6));
    cairo_fill(cr);
    p.star(cx, cy, r * 0.94, r * 0.47, 5);
    p.fillRadial(base.lighter(lit ? 0.55 : 0.3), base.darker(lit ? 0.05 : 0.2), cx - r * 0.2, cy - r * 0.3,
                 r * 0.05, r * 1.1);
    p.stroke(base.darker(0.55), std::fmax(1.5, r * 0.09));
    cairo_new_path(cr);
    // The small inner star is a shine, so the unlit version goes without it.
    if (lit) {
        p.star(cx - r * 0.05, cy - r * 0.1, r * 0.5, r * 0.24, 5);
        p.setColour(Colour{1, 1, 1, 0.35});
        cairo_fill(cr);
    }
}

// The shackle is drawn first and the body over it, which hides the ends of both legs: they stop at
// cy + 0.1s, while the body starts at cy - 0.12s.
void IconArt::padlock(Painter& p, double cx, double cy, double s) {
    cairo_t* cr = p.cr();
    Colour metal = Colour::rgb(255, 196, 60);
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle, since y points down. The path runs from the
    // left side over the top and on down the right leg.
    cairo_arc(cr, cx, cy - s * 0.2, s * 0.42, kPi, 2 * kPi);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    p.stroke(metal.darker(0.6), s * 0.26);
    p.stroke(Colour::rgb(200, 204, 216), s * 0.16);
    cairo_new_path(cr);
    // The left leg is a second stroke because the arc began at its upper end. Butt caps make it
    // meet the arc there without overshooting.
    cairo_move_to(cr, cx - s * 0.42, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.42, cy - s * 0.2);
    p.stroke(metal.darker(0.6), s * 0.26);
    p.stroke(Colour::rgb(200, 204, 216), s * 0.16);
    cairo_new_path(cr);
    p.roundedRect(cx - s * 0.65, cy - s * 0.12, s * 1.3, s * 0.95, s * 0.16);
    p.fillVertical(metal.lighter(0.35), metal.darker(0.15), cy - s * 0.12, cy + s * 0.83);
    p.stroke(metal.darker(0.6), std::fmax(1.5, s * 0.08));
    cairo_new_path(cr);
    // The keyhole's circle and its widening slot overlap and are filled together as one shape.
    p.circle(cx, cy + s * 0.25, s * 0.13);
    cairo_move_to(cr, cx - s * 0.06, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.58);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.58);
    cairo_close_path(cr);
    p.setColour(metal.darker(0.65));
    cairo_fill(cr);
}

namespace {

void bomb(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    // The body sits low and to the left to leave room for the fuse. In a 100 x 100 picture it has
    // radius 32 around (44, 60), and the spark lands at (77.6, 13.6), reaching to within about 2
    // units of the top.
    double r = std::fmin(w, h) * 0.32, cx = w * 0.44, cy = h * 0.6;
    Colour body = Colour::rgb(60, 60, 84);
    // Fuse cap and fuse.
    p.roundedRect(cx + r * 0.35, cy - r * 1.15, r * 0.55, r * 0.45, r * 0.1);
    p.fillVertical(Colour::rgb(190, 190, 204), Colour::rgb(110, 110, 130), cy - r * 1.15, cy - r * 0.7);
    p.stroke(body.darker(0.5), 2);
    cairo_new_path(cr);
    // The fuse starts inside the cap and ends exactly at the spark's centre; sx and sy below
    // repeat that end point, so change them together.
    cairo_move_to(cr, cx + r * 0.65, cy - r * 1.12);
    cairo_curve_to(cr, cx + r * 0.75, cy - r * 1.45, cx + r * 1.05, cy - r * 1.2, cx + r * 1.05,
                   cy - r * 1.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    p.stroke(Colour::rgb(120, 80, 40), std::fmax(2, r * 0.14));
    cairo_new_path(cr);
    // Drawn after the cap, so the body overlaps its lower part and the cap looks set into it.
    p.circle(cx, cy, r);
    p.fillRadial(body.lighter(0.4), body.darker(0.4), cx - r * 0.35, cy - r * 0.4, r * 0.05, r * 1.05);
    p.stroke(body.darker(0.6), std::fmax(2, r * 0.07));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.38, cy - r * 0.42);
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, 1, 0.5);
    p.circle(0, 0, r * 0.32);
    p.fillRadial(Colour{1, 1, 1, 0.75}, Colour{1, 1, 1, 0}, 0, 0, 0, r * 0.32);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Spark.
    double sx = cx + r * 1.05, sy = cy - r * 1.45;
    p.star(sx, sy, r * 0.36, r * 0.14, 8);
    p.fillRadial(Colour::rgb(255, 255, 200), Colour::rgb(255, 140, 20), sx, sy, 0, r * 0.36);
    cairo_new_path(cr);
}

void fireball(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    double r = std::fmin(w, h) * 0.24, cx = w * 0.38, cy = h * 0.64;
    // Flame tail streaming to the upper right, three layers from red to yellow.
    const Colour layers[3] = {Colour::rgb(230, 50, 20), Colour::rgb(255, 140, 20), Colour::rgb(255, 230, 90)};
    for (int i = 0; i < 3; ++i) {
        // The layers shrink to 1, 0.75 and 0.5 of the size around the ball's centre, so the
        // smaller, brighter ones leave a band of the previous colour showing.
        double k = 1.0 - i * 0.25;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * k, cy);
        cairo_curve_to(cr, cx - r * k, cy - r * 1.2 * k, cx + r * 0.6, cy - r * 1.6 * k, cx + r * 2.1 * k,
                       cy - r * 2.1 * k);
        cairo_curve_to(cr, cx + r * 1.3 * k, cy - r * 1.1 * k, cx + r * 1.6 * k, cy - r * 0.3 * k,
                       cx + r * 1.95 * k, cy - r * 0.6 * k);
        cairo_curve_to(cr, cx + r * 1.6 * k, cy + r * 0.8 * k, cx + r * 0.6 * k, cy + r * k, cx, cy + r * k);
        cairo_curve_to(cr, cx - r * 0.6 * k, cy + r * k, cx - r * k, cy + r * 0.6 * k, cx - r * k, cy);
        cairo_close_path(cr);
        p.setColour(layers[i]);
        // The path is kept for the outline, which only the outermost layer gets.
        cairo_fill_preserve(cr);
        if (i == 0)
            p.stroke(Colour::rgb(150, 20, 10), 2.5);
        cairo_new_path(cr);
    }
    // The glowing core fades to an alpha of 0.2 at its rim, which lets it blend into the flame
    // layers beneath.
    p.circle(cx, cy, r * 0.62);
    p.fillRadial(Colour::rgb(255, 255, 230), Colour::rgb(255, 210, 60).withAlpha(0.2), cx - r * 0.1,
                 cy - r * 0.1, 0, r * 0.62);
    cairo_new_path(cr);
}

void rainbow(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2, r = std::fmin(w, h) * 0.44;
    // A bubble whose body is a rainbow sweep, with the usual gloss on top.
    const char* names[6] = {"red", "orange", "yellow", "green", "blue", "purple"};
    cairo_save(cr);
    p.circle(cx, cy, r);
    // The clip gives the sectors their clean round edge, which is why they can be drawn out to
    // 1.1r.
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        // Six sectors of 60 degrees, starting at the top and going clockwise. The extra 0.02
        // radians make neighbours overlap, so no thin seam shows between them.
        double a0 = i * kPi / 3 - kPi / 2, a1 = a0 + kPi / 3 + 0.02;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 1.1, a0, a1);
        cairo_close_path(cr);
        p.setColour(paletteColour(names[i]));
        cairo_fill(cr);
    }
    p.circle(cx, cy, r);
    p.fillRadial(Colour{1, 1, 1, 0.55}, Colour{0, 0, 0, 0.25}, cx - r * 0.3, cy - r * 0.35, 0, r * 1.05);
    cairo_new_path(cr);
    // The clip has to go before the rim is stroked, or the outer half of the line would be cut
    // off.
    cairo_restore(cr);
    p.circle(cx, cy, r);
    p.stroke(Colour::rgb(80, 40, 110), std::fmax(2, r * 0.06));
    cairo_new_path(cr);
    p.star(cx, cy, r * 0.42, r * 0.2, 5);
    p.fillVertical(Colour{1, 1, 1, 1}, Colour::rgb(255, 240, 200), cy - r * 0.42, cy + r * 0.42);
    p.stroke(Colour::rgb(80, 40, 110), 2);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.4, cy - r * 0.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.5);
    p.circle(0, 0, r * 0.33);
    p.fillRadial(Colour{1, 1, 1, 0.9}, Colour{1, 1, 1, 0}, 0, 0, 0, r * 0.33);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void heart(Painter& p, double w, double h) {
    double s = std::fmin(w, h) * 0.44;
    Colour red = paletteColour("red");
    // Here p.symbol only adds the outline to the path; the fill and stroke below paint it.
    p.symbol("heart", w / 2, h / 2 + s * 0.05, s);
    p.fillRadial(red.lighter(0.5), red.darker(0.2), w * 0.4, h * 0.35, 0, s * 1.3);
    p.stroke(red.darker(0.55), std::fmax(2, s * 0.08));
    cairo_new_path(p.cr());
}

void gift(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    Colour box = paletteColour("purple"), ribbon = paletteColour("gold");
    // In a 100 x 100 picture the box spans 12 to 88 across and 42 to 92 down. The lid, drawn next,
    // spans 8 to 92 and 32.2 to 46.2, so it juts out and covers the box's top edge.
    double bw = w * 0.76, bh = h * 0.5, bx = (w - bw) / 2, by = h * 0.42;
    p.glossyRoundedRect(bx, by, bw, bh, bw * 0.06, box, std::fmax(2, w * 0.025));
    double lh = h * 0.14;
    p.glossyRoundedRect(bx - w * 0.04, by - lh * 0.7, bw + w * 0.08, lh, bw * 0.05, box.lighter(0.15),
                        std::fmax(2, w * 0.025));
    double rw = w * 0.12;
    // The band runs from the top of the lid to the bottom of the box, so it must be drawn after
    // both.
    p.roundedRect(w / 2 - rw / 2, by - lh * 0.7, rw, bh + lh * 0.7, 2);
    p.fillVertical(ribbon.lighter(0.3), ribbon.darker(0.1), by, by + bh);
    p.stroke(ribbon.darker(0.5), 2);
    cairo_new_path(cr);
    // Bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + side * w * 0.13, by - lh * 0.9);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 1, 0.6);
        p.circle(0, 0, w * 0.13);
        // Restored before painting, since cairo keeps the path's shape: the loop stays tilted and
        // flat, but its outline has an even width and the gradient uses picture coordinates.
        cairo_restore(cr);
        p.fillVertical(ribbon.lighter(0.35), ribbon.darker(0.1), by - lh * 1.5, by - lh * 0.3);
        p.stroke(ribbon.darker(0.5), 2);
        cairo_new_path(cr);
    }
    // The knot comes last because it covers the place where the two loops meet.
    p.circle(w / 2, by - lh * 0.85, w * 0.06);
    p.fillVertical(ribbon.lighter(0.4), ribbon, by - lh * 1.1, by - lh * 0.6);
    p.stroke(ribbon.darker(0.5), 2);
    cairo_new_path(cr);
}

void bubbles(Painter& p, double w, double h) {
    // A small heap of three bubbles, for offers of extra shots.
    double r = std::fmin(w, h) * 0.25;
    const struct {
        double x, y;
        const char* colour;
        const char* symbol;
    } heap[3] = {
        {0.32, 0.62, "blue", "diamond"}, {0.68, 0.62, "green", "triangle"}, {0.5, 0.33, "red", "heart"}};
    // The order sets the overlap: the red bubble at the top is drawn last and lies over the lower
    // two.
    for (const auto& b : heap) {
        cairo_save(p.cr());
        // The bubble is drawn into a 2r square from the origin, so the shift by r puts its centre
        // on the heap point. The save and restore keep the shifts from adding up.
        cairo_translate(p.cr(), w * b.x - r, h * b.y - r);
        BubbleArt::bubble(p, 2 * r, 2 * r, paletteColour(b.colour), b.symbol);
        cairo_restore(p.cr());
    }
}

void cat(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    double r = std::fmin(w, h) / 2;
    double cx = w / 2, cy = h / 2;
    Colour fur = paletteColour("orange").lighter(0.15);
    // Head with ears, inside a pale bubble.
    p.circle(cx, cy, r * 0.95);
    // The bubble is translucent, with alpha from 0.5 to 0.75, so the background shows through
    // around the head.
    p.fillRadial(Colour{0.85, 0.95, 1, 0.5}, Colour{0.6, 0.8, 1, 0.75}, cx - r * 0.3, cy - r * 0.3, 0, r);
    p.stroke(Colour::rgb(90, 130, 200), std::fmax(2, r * 0.05));
    cairo_new_path(cr);
    // The head sits a little below the bubble's centre to make room for the ears, which reach 1.25
    // hr above hy.
    double hy = cy + r * 0.12, hr = r * 0.5;
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * hr * 0.95, hy - hr * 0.2);
        cairo_line_to(cr, cx + side * hr * 0.85, hy - hr * 1.25);
        cairo_line_to(cr, cx + side * hr * 0.2, hy - hr * 0.8);
        cairo_close_path(cr);
    }
    p.circle(cx, hy, hr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    p.fillVertical(fur.lighter(0.3), fur.darker(0.1), hy - hr * 1.25, hy + hr);
    p.stroke(fur.darker(0.6), std::fmax(2, r * 0.05));
    cairo_new_path(cr);
    for (int side = -1; side <= 1; side += 2) {
        p.circle(cx + side * hr * 0.38, hy - hr * 0.1, hr * 0.14);
        p.setColour(Colour::rgb(40, 30, 40));
        cairo_fill(cr);
        // The glint is shifted left in both eyes rather than mirrored with `side`, so the light
        // seems to come from one direction.
        p.circle(cx + side * hr * 0.38 - hr * 0.04, hy - hr * 0.15, hr * 0.05);
        p.setColour(Colour{1, 1, 1, 1});
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - hr * 0.1, hy + hr * 0.18);
    cairo_line_to(cr, cx + hr * 0.1, hy + hr * 0.18);
    cairo_line_to(cr, cx, hy + hr * 0.3);
    cairo_close_path(cr);
    p.setColour(Colour::rgb(240, 110, 140));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.45, cy - r * 0.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.5);
    p.circle(0, 0, r * 0.3);
    p.fillRadial(Colour{1, 1, 1, 0.85}, Colour{1, 1, 1, 0}, 0, 0, 0, r * 0.3);
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace

// Draws the named picture into a w x h area at the origin, and paints nothing for an unknown name.
// Most drawings take their size from the shorter side, so they stay undistorted in an oblong
// picture.
bool IconArt::picture(Painter& p, const std::string& name, double w, double h) {
    double r = std::fmin(w, h) / 2;
    if (name == "bomb") {
        bomb(p, w, h);
    } else if (name == "fireball") {
        fireball(p, w, h);
    } else if (name == "rainbow") {
        rainbow(p, w, h);
    } else if (name == "coin") {
        // The centre is raised to make up for the coin's thicker lower edge: the drawing then
        // spans from 0.90r above the middle to about 0.89r below it.
        coin(p, w / 2, h / 2 - r * 0.04, r * 0.86);
    } else if (name == "coins") {
        coin(p, w * 0.36, h * 0.6, r * 0.5);
        coin(p, w * 0.64, h * 0.58, r * 0.5);
        // Drawn last, so the upper coin lies over the two below.
        coin(p, w * 0.5, h * 0.38, r * 0.52);
    } else if (name == "star" || name == "star_off") {
        bigStar(p, w / 2, h / 2, r * 0.9, name == "star");
    } else if (name == "lock") {
        // The lock is taller below its centre than above, hence 0.47h. In a 100 x 100 picture it
        // runs from about 16 to 83, nearly even margins.
        padlock(p, w / 2, h * 0.47, r * 0.82);
    } else if (name == "heart") {
        heart(p, w, h);
    } else if (name == "gift") {
        gift(p, w, h);
    } else if (name == "bubbles") {
        bubbles(p, w, h);
    } else if (name == "gem") {
        // Colourless: the goal of breaking gems names no colour that a level's gems may lack.
        cutGem(p, w, h, paletteColour("crystal"));
    } else if (name == "cat") {
        cat(p, w, h);
    } else {
        return false;
    }
    return true;
}

void IconArt::cutGem(Painter& p, double w, double h, const Colour& c) {
    cairo_t* cr = p.cr();
    // The 4 units taken off leave room for the outline's outer half and the shadow. The shorter
    // side must be over 8 for a positive radius.
    double cx = w / 2, cy = h / 2, r = std::fmin(w, h) / 2 - 4;
    auto octagon = [&](double radius) {
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts flat sides, not corners, at the top, bottom, left and
            // right.
            double a = kPi / 8 + i * kPi / 4;
            cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
        }
        cairo_close_path(cr);
    };
    octagon(r);
    // The shadow uses the octagon's path and must come before the fill, so that the stone covers
    // it.
    p.softShadow(0, 4, 0.25);
    p.fillRadial(c.lighter(0.35), c.darker(0.35), cx - r * 0.3, cy - r * 0.3, r * 0.1, r * 1.2);
    p.stroke(c.darker(0.55), 4);
    // Facets: spokes from the table to the girdle, lighter on the upper left.
    double inner = r * 0.55;
    for (int i = 0; i < 8; ++i) {
        double a0 = kPi / 8 + i * kPi / 4, a1 = a0 + kPi / 4;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + inner * std::cos(a0), cy + inner * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_line_to(cr, cx + inner * std::cos(a1), cy + inner * std::sin(a1));
        cairo_close_path(cr);
        // Brightness follows the direction of the facet's middle, a0 + 22.5 degrees. The upper
        // left facet (i = 4, middle 225) gets light 1 and white at alpha 0.175; the lower right
        // one (i = 0, middle 45) gets light 0 and black at 0.125. Facets at right angles to that
        // line stay almost unchanged.
        double light = 0.5 + 0.5 * std::cos(a0 + kPi / 8 + 3 * kPi / 4);
        p.setColour(light > 0.5 ? Colour{1, 1, 1, 1}.withAlpha(0.35 * (light - 0.5))
                                : Colour{0, 0, 0, 0.25 * (0.5 - light)});
        cairo_fill(cr);
    }
    // The flat top is painted after the facets and covers their inner edges.
    octagon(inner);
    p.fillRadial(c.lighter(0.6), c.lighter(0.1), cx - inner * 0.4, cy - inner * 0.4, 0, inner * 1.3);
    p.stroke(c.lighter(0.7), 2);
    cairo_new_path(cr);
    p.star(cx - inner * 0.45, cy - inner * 0.45, inner * 0.35, inner * 0.07, 4);
    p.setColour(Colour{1, 1, 1, 1}.withAlpha(0.95));
    cairo_fill(cr);
}

}  // namespace art
