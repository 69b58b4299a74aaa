#include "tools/anim/FxArt.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>

#include "tools/art/BubbleArt.h"
#include "tools/art/Colour.h"
#include "tools/art/IconArt.h"

namespace anim {

namespace {

using art::Colour;
using art::Painter;

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite{1, 1, 1, 1};

using Recipe = std::function<void(Painter& p, double w, double h, const Colour& c)>;

// Four-pointed twinkle with a soft core: the sparkle every effect scatters.
void spark(Painter& p, double w, double h, const Colour&) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    p.circle(cx, cy, r * 0.55);
    // The halo ends at 0.55 of the radius, so the four points of the star reach well past it: at
    // 64 x 64 the halo stops at 17.6 and the points at 32.
    p.fillRadial(kWhite.withAlpha(0.9), kWhite.withAlpha(0), cx, cy, 0, r * 0.55);
    cairo_new_path(p.cr());
    p.star(cx, cy, r, r * 0.18, 4);
    p.fillRadial(kWhite, kWhite.withAlpha(0.55), cx, cy, 0, r);
    cairo_new_path(p.cr());
}

// A thin bright ring with a soft inner and outer edge: shock waves of pops.
void ring(Painter& p, double w, double h, const Colour&) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    cairo_t* cr = p.cr();
    // The gradient runs from 0.6 r to r, so its 0.7 stop lies at 0.6 + 0.4 * 0.7 = 0.88 r, where
    // the ring is brightest. Inside 0.6 r Cairo extends the first stop, which is transparent, so
    // the middle stays clear although the whole disc is filled.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    p.circle(cx, cy, r);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this gives up just the one
    // from creation; without it each call would leak a pattern.
    cairo_pattern_destroy(g);
}

// A glassy shard of a burst bubble: a bent triangle with a lit edge.
void fragment(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, h * 0.05);
    // Only this side is curved; the other two are straight, which gives the bent look.
    cairo_curve_to(cr, w * 0.85, h * 0.3, w * 0.95, h * 0.7, w * 0.8, h * 0.95);
    cairo_line_to(cr, w * 0.1, h * 0.75);
    cairo_close_path(cr);
    p.fillVertical(kWhite, kWhite.withAlpha(0.6), 0, h);
    p.stroke(kWhite.darker(0.25), 1.2);
    cairo_new_path(cr);
}

// Soft round glow, brightest in the middle.
void glow(Painter& p, double w, double h, const Colour&) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    p.circle(cx, cy, r);
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    // Opacity drops from 1 to 0.6 in the first 35 % of the radius, then fades over the rest, so
    // the glow has a small hot core and a long tail.
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A cloud puff: three overlapping discs, shaded from white to a pale blue underside.
void puffShape(Painter& p, double w, double h) {
    // Builds the outline and leaves it as the current path; the caller paints it. Centres scale
    // with the width but disc radii with the height alone, so a wider picture spreads the discs
    // apart and the bar along the bottom keeps them joined.
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.32, h * 0.58, h * 0.3, 0, 2 * kPi);
    // Without a new sub-path Cairo would draw a straight line from the end of the last arc to the
    // start of the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.55, h * 0.42, h * 0.36, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.74, h * 0.6, h * 0.27, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    p.roundedRect(w * 0.12, h * 0.55, w * 0.76, h * 0.33, h * 0.16);
}

void puff(Painter& p, double w, double h, const Colour&) {
    // The discs and the bar overlap, and under the even-odd rule the overlaps could come out as
    // holes.
    cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_WINDING);
    puffShape(p, w, h);
    p.fillVertical(kWhite, Colour::rgb(214, 230, 250), h * 0.1, h * 0.9);
    cairo_new_path(p.cr());
}

// The cover over a bubble: a fat cloud with an outline, so the bubble under it reads as hidden.
void cloud(Painter& p, double w, double h, const Colour&) {
    cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_WINDING);
    puffShape(p, w, h);
    // The shadow goes first so that the fill and outline, painted from the same path, cover it.
    p.softShadow(0, 2, 0.18);
    p.fillVertical(kWhite, Colour::rgb(200, 220, 248), h * 0.05, h * 0.92);
    p.stroke(Colour::rgb(120, 150, 200), 2.5);
    cairo_new_path(p.cr());
    p.circle(w * 0.45, h * 0.32, h * 0.1);
    p.setColour(kWhite.withAlpha(0.9));
    cairo_fill(p.cr());
}

// A tongue of flame, yellow core to orange-red tips, for the fireball and the fire combo.
void flame(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    // Traces one symmetrical tongue standing on a fixed base at 0.95 h; the scale lowers the tip
    // and narrows the sides. With h = 100, scale 1 puts the tip at 5 and scale 0.62 at about 41,
    // so the inner flame sits at the foot of the outer one.
    auto tongue = [&](double scale) {
        cairo_new_path(cr);
        double bx = w / 2, by = h * 0.95;
        cairo_move_to(cr, bx, h * (1 - 0.95 * scale));
        cairo_curve_to(cr, bx + w * 0.45 * scale, h * 0.45, bx + w * 0.5 * scale, by, bx, by);
        cairo_curve_to(cr, bx - w * 0.5 * scale, by, bx - w * 0.45 * scale, h * 0.45, bx,
                       h * (1 - 0.95 * scale));
        cairo_close_path(cr);
    };
    tongue(1.0);
    p.fillVertical(Colour::rgb(255, 90, 30, 0.9), Colour::rgb(255, 170, 40), 0, h);
    tongue(0.62);
    p.fillVertical(Colour::rgb(255, 210, 60), Colour::rgb(255, 250, 200), h * 0.3, h);
    cairo_new_path(cr);
}

// A jagged bolt, white core with a yellow edge.
void bolt(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    const double pts[][2] = {{0.62, 0.0}, {0.22, 0.48}, {0.48, 0.5}, {0.3, 1.0},
                             {0.82, 0.4}, {0.55, 0.38}, {0.78, 0.0}};
    cairo_new_path(cr);
    // The path is empty here, so the first line_to acts as a move_to. The other outline loops
    // below rely on the same rule.
    for (const auto& pt : pts)
        cairo_line_to(cr, pt[0] * w, pt[1] * h);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Wide and faint first, then narrow and bright, then the white fill on the same path. The fill
    // hides the inner half of both strokes, leaving 3.5 units of edge outside the bolt. Round
    // joins keep the sharp corners from growing long mitre spikes.
    p.stroke(Colour::rgb(255, 206, 38, 0.6), 7);
    p.stroke(Colour::rgb(255, 230, 90), 3);
    p.setColour(kWhite);
    cairo_fill(cr);
}

// A light ray fading from its base to its tip (rays of stars and the win burst).
void ray(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, 0);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    // The point at the top is fully transparent and the wide end at the bottom is the brightest.
    p.fillVertical(kWhite.withAlpha(0), kWhite.withAlpha(0.85), 0, h);
    cairo_new_path(cr);
}

// A cut gem: octagon with facets in the gem colour, large enough to cover its seven cells.
// The board's gem: an octagonal cut in the gem's colour.
void gem(Painter& p, double w, double h, const Colour& c) {
    art::IconArt::cutGem(p, w, h, c);
}

// A furry ball with big eyes: a ring of tufts around a shaded body.
void fuzzball(Painter& p, double w, double h, const Colour& c) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    cairo_new_path(cr);
    // Odd points lie on the full radius and even ones at 0.84 of it, which makes 14 tufts. The
    // count must stay even, or two neighbouring points would share a radius where the outline
    // closes.
    for (int i = 0; i < 28; ++i) {
        double a = i * 2 * kPi / 28;
        double rr = (i % 2) ? r : r * 0.84;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    p.fillRadial(c.lighter(0.3), c.darker(0.3), cx - r * 0.3, cy - r * 0.35, r * 0.1, r);
    p.stroke(c.darker(0.55), 2);
    cairo_new_path(cr);
    // The side is -1 and then 1, mirroring the eye about the centre line.
    for (int side = -1; side <= 1; side += 2) {
        double ex = cx + side * r * 0.3, ey = cy - r * 0.08;
        p.circle(ex, ey, r * 0.22);
        p.setColour(kWhite);
        // The path is kept so that the same circle can be outlined next.
        cairo_fill_preserve(cr);
        p.stroke(c.darker(0.6), 1.5);
        cairo_new_path(cr);
        // The pupil is shifted outwards and slightly down from the centre of the eye; the small
        // glint goes on last, above it.
        p.circle(ex + side * r * 0.04, ey + r * 0.03, r * 0.11);
        p.setColour(Colour::rgb(30, 20, 40));
        cairo_fill(cr);
        p.circle(ex + side * r * 0.02, ey - r * 0.03, r * 0.04);
        p.setColour(kWhite);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // With y pointing down, 27 to 153 degrees is the lower part of the circle, so the arc curves
    // as a smile.
    cairo_arc(cr, cx, cy + r * 0.25, r * 0.2, 0.15 * kPi, 0.85 * kPi);
    p.stroke(c.darker(0.6), 2.5);
    cairo_new_path(cr);
}

// A grey boulder with cracks: the stone bubble.
void stone(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    // Radius factors for the corners, fixed so that the boulder has the same outline on each draw.
    // The loop below reads ten of them, so the array and its count must change together.
    const double bumps[] = {1.0, 0.92, 0.98, 0.9, 1.0, 0.94, 0.97, 0.9, 0.99, 0.93};
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * kPi / 10;
        cairo_line_to(cr, cx + r * bumps[i] * std::cos(a), cy + r * bumps[i] * std::sin(a));
    }
    cairo_close_path(cr);
    Colour grey = art::paletteColour("grey");
    p.fillRadial(grey.lighter(0.35), grey.darker(0.45), cx - r * 0.35, cy - r * 0.4, r * 0.1, r * 1.1);
    p.stroke(grey.darker(0.6), 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.1);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.05);
    cairo_line_to(cr, cx + r * 0.05, cy + r * 0.45);
    // A second sub-path starts at the bend of the first crack, so the branch joins it and one
    // stroke paints both.
    cairo_move_to(cr, cx - r * 0.1, cy + r * 0.05);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.25);
    p.stroke(grey.darker(0.65), 2);
    cairo_new_path(cr);
}

// A black hole: a dark disc with a purple swirl and a bright event horizon.
void blackHole(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    p.circle(cx, cy, r);
    p.fillRadial(Colour::rgb(10, 4, 20), Colour::rgb(120, 60, 200), cx, cy, r * 0.25, r);
    cairo_new_path(cr);
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 24; ++i) {
            double t = i / 24.0;
            // The arms start 120 degrees apart and each turns 2.6 radians, about 149 degrees,
            // while its radius shrinks from 0.95 r to 0.25 r. They end just outside the black core
            // of 0.22 r, which is painted after them.
            double a = arm * 2 * kPi / 3 + t * 2.6;
            double rr = r * (0.95 - 0.7 * t);
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        p.stroke(Colour::rgb(210, 160, 255, 0.8), 2.5);
    }
    cairo_new_path(cr);
    p.circle(cx, cy, r * 0.22);
    p.setColour(Colour{0, 0, 0, 1});
    cairo_fill(cr);
    // Half of the 2-wide stroke falls outside this circle, so a radius of r - 1 puts its outer
    // edge exactly on the edge of the disc.
    p.circle(cx, cy, r - 1);
    p.stroke(Colour::rgb(190, 140, 255), 2);
    cairo_new_path(cr);
}

// A clear air bubble: glass rim, faint fill, highlights; light enough to read as "empty".
void airBubble(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
    p.circle(cx, cy, r);
    // Opacity is 0.2 out to 0.4 r and rises to 0.75 at the rim, so what lies behind shows mainly
    // through the middle.
    p.fillRadial(Colour::rgb(220, 240, 255, 0.2), Colour::rgb(120, 190, 255, 0.75), cx, cy, r * 0.4, r);
    p.stroke(Colour::rgb(90, 160, 230), 2);
    cairo_new_path(cr);
    // From 198 to 261 degrees, which is the upper left with y pointing down. The line cap can be
    // set after the arc because it counts only when the path is stroked.
    cairo_arc(cr, cx, cy, r * 0.72, 1.1 * kPi, 1.45 * kPi);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    p.stroke(kWhite.withAlpha(0.95), r * 0.14);
    cairo_new_path(cr);
    p.circle(cx + r * 0.35, cy + r * 0.45, r * 0.08);
    p.setColour(kWhite.withAlpha(0.7));
    cairo_fill(cr);
}

// A cat's face in a glass bubble: the trapped cat to be saved.
void catBubble(Painter& p, double w, double h, const Colour& c) {
    cairo_t* cr = p.cr();
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
    p.circle(cx, cy, r);
    p.fillRadial(Colour::rgb(255, 240, 220), Colour::rgb(255, 190, 140), cx, cy - r * 0.2, r * 0.2, r);
    cairo_new_path(cr);
    // The head is centred a little below the middle to make room for the ears: their tips reach
    // about 0.76 r from the bubble's centre, still inside the glass.
    double fr = r * 0.58, fy = cy + r * 0.1;
    // Ears, then the head.
    for (int side = -1; side <= 1; side += 2) {
        // The ears are painted before the head, which then covers their lower ends.
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * fr * 0.95, fy - fr * 0.2);
        cairo_line_to(cr, cx + side * fr * 0.75, fy - fr * 1.25);
        cairo_line_to(cr, cx + side * fr * 0.2, fy - fr * 0.8);
        cairo_close_path(cr);
        p.setColour(c);
        cairo_fill_preserve(cr);
        p.stroke(c.darker(0.5), 1.5);
    }
    cairo_new_path(cr);
    // The squashed scale applies only while the arc is added: the head becomes fr wide and 0.85 fr
    // high from its centre. Restoring before the stroke keeps the outline equally thick all round.
    cairo_save(cr);
    cairo_translate(cr, cx, fy);
    cairo_scale(cr, 1, 0.85);
    cairo_arc(cr, 0, 0, fr, 0, 2 * kPi);
    cairo_restore(cr);
    p.fillRadial(c.lighter(0.3), c.darker(0.15), cx - fr * 0.3, fy - fr * 0.4, fr * 0.1, fr * 1.1);
    p.stroke(c.darker(0.5), 1.5);
    cairo_new_path(cr);
    for (int side = -1; side <= 1; side += 2) {
        p.circle(cx + side * fr * 0.38, fy - fr * 0.1, fr * 0.13);
        p.setColour(Colour::rgb(40, 30, 20));
        cairo_fill(cr);
        // Two whiskers per side start at one point, 0.25 fr below the head's centre, and end at
        // 0.08 fr and 0.32 fr, so they fan out. The eye's fill has already emptied the path, so
        // the stroke below draws just these lines.
        for (int k = -1; k <= 1; k += 2) {
            cairo_move_to(cr, cx + side * fr * 0.45, fy + fr * 0.25);
            cairo_line_to(cr, cx + side * fr * 1.05, fy + fr * (0.2 + 0.12 * k));
        }
        p.stroke(c.darker(0.6), 1);
        cairo_new_path(cr);
    }
    p.star(cx, fy + fr * 0.2, fr * 0.12, fr * 0.1, 3, kPi);
    p.setColour(Colour::rgb(240, 100, 120));
    cairo_fill(cr);
    // The glass over it.
    p.circle(cx, cy, r);
    p.stroke(Colour::rgb(90, 160, 230), 2);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.78, 1.1 * kPi, 1.4 * kPi);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    p.stroke(kWhite.withAlpha(0.9), r * 0.12);
    cairo_new_path(cr);
}

// The tutorial's pointing hand: a white glove with a dark outline, finger up.
void hand(Painter& p, double w, double h, const Colour&) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    p.roundedRect(w * 0.4, h * 0.05, w * 0.18, h * 0.55, w * 0.09);
    cairo_new_sub_path(cr);
    p.roundedRect(w * 0.22, h * 0.42, w * 0.6, h * 0.5, w * 0.16);
    // The finger reaches down to 0.6 h and the palm starts at 0.42 h; the winding rule is set
    // before the shadow and fill so this overlap does not depend on an even-odd setting left on
    // the context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    p.softShadow(2, 3, 0.2);
    p.fillVertical(kWhite, Colour::rgb(225, 230, 240), 0, h);
    p.stroke(art::paletteColour("ink"), 3);
    cairo_new_path(cr);
    // Two short lines, at 0.55 w and 0.68 w, divide the folded fingers.
    for (int i = 1; i <= 2; ++i) {
        cairo_move_to(cr, w * (0.42 + 0.13 * i), h * 0.5);
        cairo_line_to(cr, w * (0.42 + 0.13 * i), h * 0.62);
    }
    p.stroke(art::paletteColour("ink"), 2);
    cairo_new_path(cr);
}

// Transparent stand-in for the combo number: its size tells the game where the label goes.
void blank(Painter&, double, double, const Colour&) {}

// The table is built on the first call and shared afterwards. Both public functions read it, so a
// new recipe needs one row here to be known and drawable.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {
        {"fx_spark", spark},
        {"fx_ring", ring},
        {"fx_fragment", fragment},
        {"fx_glow", glow},
        {"fx_puff", puff},
        {"fx_cloud", cloud},
        {"fx_flame", flame},
        {"fx_bolt", bolt},
        {"fx_ray", ray},
        {"fx_gem", gem},
        {"fx_fuzzball", fuzzball},
        {"fx_stone", stone},
        {"fx_black_hole", blackHole},
        {"fx_air_bubble", airBubble},
        {"fx_cat_bubble", catBubble},
        {"fx_hand", hand},
        {"fx_blank", blank},
    };
    return table;
}

}  // namespace

bool FxArt::knows(const std::string& name) {
    return recipes().count(name) != 0;
}

// An unknown name returns false before anything is painted. An empty colour means white, and the
// palette is consulted even for recipes that ignore their colour. The blank recipe returns true
// although it paints nothing, so success does not mean that the picture has visible content.
bool FxArt::draw(Painter& p, const std::string& name, double w, double h, const std::string& colour) {
    auto it = recipes().find(name);
    if (it == recipes().end())
        return false;
    it->second(p, w, h, art::paletteColour(colour.empty() ? "white" : colour));
    return true;
}

}  // namespace anim
