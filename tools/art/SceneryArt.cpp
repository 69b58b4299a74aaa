#include "tools/art/SceneryArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/art/BubbleArt.h"
#include "tools/art/IconArt.h"
#include "tools/art/UiArt.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixed-seed generator, so every build draws the same picture.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 16777216.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

private:
    uint32_t state_;
};

const char* const kKinds[8] = {"red", "yellow", "green", "blue", "purple", "orange", "pink", "cyan"};
const char* const kSymbols[8] = {"heart", "star", "triangle", "diamond", "moon", "square", "cross", "circle"};

// Tiny four-pointed glints. They stay a few pixels across, so the per-axis stretch a background
// gets on screens of another shape cannot show them as ovals.
void sparkles(Painter& p, double w, double h, int count, double alpha, uint32_t seed) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        double x = rnd.range(0, w), y = rnd.range(0, h), r = rnd.range(1.5, 3.5);
        Colour c = paletteColour(kKinds[i % 8]).lighter(0.7);
        p.star(x, y, r * 1.6, r * 0.35, 4);
        p.setColour(c.withAlpha(alpha * rnd.range(0.5, 1.0)));
        cairo_fill(p.cr());
    }
}

// Soft vertical light beams falling from the top: bright in the middle of each beam, fading to
// nothing at its sides and towards the bottom. Straight vertical edges and gradients keep their
// look under any stretch, unlike round glows.
void lightBeams(Painter& p, double w, double h, int count, const Colour& light, uint32_t seed) {
    cairo_t* cr = p.cr();
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        double cx = w * (i + rnd.range(0.2, 0.8)) / count, half = rnd.range(w * 0.04, w * 0.09);
        double length = h * rnd.range(0.45, 0.85), alpha = rnd.range(0.05, 0.11);
        cairo_pattern_t* across = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
        cairo_pattern_add_color_stop_rgba(across, 0.0, light.r, light.g, light.b, 0);
        cairo_pattern_add_color_stop_rgba(across, 0.5, light.r, light.g, light.b, alpha);
        cairo_pattern_add_color_stop_rgba(across, 1.0, light.r, light.g, light.b, 0);
        cairo_pattern_t* down = cairo_pattern_create_linear(0, 0, 0, length);
        cairo_pattern_add_color_stop_rgba(down, 0.0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(down, 1.0, 0, 0, 0, 0);
        cairo_save(cr);
        cairo_rectangle(cr, cx - half, 0, 2 * half, length);
        cairo_clip(cr);
        cairo_set_source(cr, across);
        cairo_mask(cr, down);
        cairo_restore(cr);
        cairo_pattern_destroy(across);
        cairo_pattern_destroy(down);
    }
}

// A soft horizontal band of light across the whole width, peaking at y; a band rather than a
// round glow so that it does not turn into an oval when the picture is stretched.
void glowBand(Painter& p, double w, double y, double half, const Colour& light) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, y - half, w, 2 * half);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, y - half, 0, y + half);
    cairo_pattern_add_color_stop_rgba(band, 0.0, light.r, light.g, light.b, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.5, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(band, 1.0, light.r, light.g, light.b, 0);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
}

void gameBackground(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.07, 0.10, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.16, 0.20, 0.50);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.32, 0.22, 0.52);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Light falling from above, glints in the air and a glow where the launcher stands.
    lightBeams(p, w, h, 6, Colour{0.65, 0.7, 1.0, 1}, 7);
    sparkles(p, w, h * 0.85, 70, 0.55, 7);
    glowBand(p, w, h * 0.72, h * 0.22, Colour{0.55, 0.6, 1.0, 0.16});
    // A darker floor for the collectors.
    cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
    p.fillVertical(Colour{0.05, 0.03, 0.15, 0}, Colour{0.05, 0.03, 0.15, 0.45}, h * 0.8, h);
    cairo_new_path(cr);
}

void mainBackground(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.20, 0.45, 0.85);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.45, 0.62, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.95, 0.70, 0.80);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Sun rays from above the title area.
    cairo_save(cr);
    for (int i = 0; i < 14; ++i) {
        double a0 = i * 2 * kPi / 14, a1 = a0 + kPi / 28;
        cairo_move_to(cr, w / 2, h * 0.22);
        cairo_line_to(cr, w / 2 + std::cos(a0) * h, h * 0.22 + std::sin(a0) * h);
        cairo_line_to(cr, w / 2 + std::cos(a1) * h, h * 0.22 + std::sin(a1) * h);
        cairo_close_path(cr);
    }
    p.setColour(Colour{1, 1, 1, 0.07});
    cairo_fill(cr);
    cairo_restore(cr);
    // Rolling hills at the bottom.
    const Colour hills[2] = {Colour::rgb(120, 200, 140), Colour::rgb(70, 170, 110)};
    for (int i = 0; i < 2; ++i) {
        double base = h * (0.84 + i * 0.06);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        for (int k = 0; k <= 4; ++k) {
            double x0 = k * w / 4, x1 = (k + 1) * w / 4;
            double bump = (k + i) % 2 == 0 ? -h * 0.05 : -h * 0.02;
            cairo_curve_to(cr, x0 + w / 12, base + bump, x1 - w / 12, base + bump, x1, base);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        p.fillVertical(hills[i].lighter(0.15), hills[i].darker(0.15), base - h * 0.05, h);
        cairo_new_path(cr);
    }
    // Glints in the sky; no round bubbles here, the picture is stretched on each axis to the
    // screen's shape and they would turn into ovals.
    sparkles(p, w, h * 0.8, 60, 0.8, 11);
}

}  // namespace

bool SceneryArt::background(Painter& p, double w, double h, const std::string& style) {
    if (style == "game")
        gameBackground(p, w, h);
    else if (style == "main")
        mainBackground(p, w, h);
    else
        return false;
    return true;
}

void SceneryArt::ceiling(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    Colour metal = Colour::rgb(110, 90, 190);
    // The picture hangs half above the screen: only its lower third is seen at the start, so
    // the trim, the bolts and the fringe all sit in that part.
    double barBottom = h * 0.84;
    cairo_rectangle(cr, 0, 0, w, barBottom);
    p.fillVertical(metal.darker(0.55), metal.lighter(0.05), 0, barBottom);
    cairo_new_path(cr);
    int scallops = 24;
    double sw = w / scallops;
    cairo_move_to(cr, 0, barBottom - 2);
    for (int i = 0; i < scallops; ++i)
        cairo_arc_negative(cr, sw * (i + 0.5), barBottom - 2, sw / 2, kPi, 0);
    cairo_line_to(cr, w, barBottom - 4);
    cairo_close_path(cr);
    p.fillVertical(paletteColour("gold").lighter(0.2), paletteColour("gold").darker(0.25), barBottom - 4,
                   barBottom + sw / 2);
    p.stroke(paletteColour("gold").darker(0.6), 2);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, barBottom - 7, w, 4);
    p.fillVertical(Colour{1, 1, 1, 0.55}, Colour{1, 1, 1, 0.15}, barBottom - 7, barBottom - 3);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        double x = w * (i + 0.5) / 12, y = barBottom - 15;
        p.circle(x, y, 4.5);
        p.fillRadial(Colour::rgb(240, 240, 255), Colour::rgb(120, 110, 170), x - 1.5, y - 1.5, 0, 5.5);
        p.stroke(metal.darker(0.6), 1.2);
        cairo_new_path(cr);
    }
}

void SceneryArt::launcher(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    Colour body = paletteColour("purple").mix(paletteColour("navy"), 0.35);
    Colour trim = paletteColour("gold");
    double cx = w / 2 + 5, cy = h / 2 - 35;             // current bubble
    double nx = w / 2 + w * 0.25 + 7, ny = h / 2 + 37;  // next bubble
    double kx = w / 2 - w * 0.25 + 6, ky = h / 2 + 38;  // shot counter
    // Base: a rounded platform joining the three stations.
    p.roundedRect(4, h * 0.48, w - 8, h * 0.5, h * 0.2);
    p.softShadow(0, 4, 0.4);
    p.fillVertical(body.lighter(0.2), body.darker(0.35), h * 0.48, h);
    p.stroke(body.darker(0.6), 3);
    cairo_new_path(cr);
    p.roundedRect(10, h * 0.5, w - 20, h * 0.12, h * 0.06);
    p.fillVertical(Colour{1, 1, 1, 0.3}, Colour{1, 1, 1, 0.0}, h * 0.5, h * 0.62);
    cairo_new_path(cr);
    // Cradle ring for the current bubble.
    p.circle(cx, cy, 40);
    p.fillRadial(body.lighter(0.2), body.darker(0.3), cx, cy - 10, 10, 44);
    p.stroke(body.darker(0.6), 3);
    cairo_new_path(cr);
    p.circle(cx, cy, 36);
    p.stroke(trim, 4.5);
    cairo_new_path(cr);
    p.circle(cx, cy, 33);
    p.setColour(Colour::rgb(20, 14, 50, 0.75));
    cairo_fill(cr);
    // Socket for the next bubble.
    p.circle(nx, ny, 30);
    p.fillRadial(Colour::rgb(20, 14, 50, 0.8), Colour::rgb(50, 40, 100, 0.9), nx, ny, 10, 30);
    p.stroke(trim.darker(0.15), 3.5);
    cairo_new_path(cr);
    // Plate for the shot counter digits.
    p.roundedRect(kx - 34, ky - 22, 68, 44, 14);
    p.fillVertical(Colour::rgb(20, 14, 50, 0.85), Colour::rgb(40, 30, 90, 0.85), ky - 22, ky + 22);
    p.stroke(trim.darker(0.15), 3);
    cairo_new_path(cr);
}

void SceneryArt::spinner(Painter& p, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::fmin(w, h) / 2;
    // Eight small bubbles on a ring, in the kinds' colours; symmetric under quarter turns
    // in shape but not in colour, so the spin is visible.
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 - kPi / 2;
        double br = r * (0.16 + 0.02 * (i % 4));
        double x = cx + std::cos(a) * (r - br - 1), y = cy + std::sin(a) * (r - br - 1);
        cairo_save(p.cr());
        cairo_translate(p.cr(), x - br, y - br);
        BubbleArt::bubble(p, 2 * br, 2 * br, paletteColour(kKinds[i]), "");
        cairo_restore(p.cr());
    }
}

// A wide plate for a row of the level list: a medallion on the left for the level number (or the
// padlock), room for the best score in the middle and a sunken tray for three stars on the right
// (the level map puts them at 0.14 w, 0.4 w and 0.65 w + 80 i).
static void levelPlate(Painter& p, double w, double h, bool locked) {
    cairo_t* cr = p.cr();
    Colour base = locked ? Colour::rgb(130, 126, 150) : paletteColour("sky");
    // The plate reaches to a pixel from the picture's sides: the third star sits close to the
    // right end, and the tray behind the stars needs a clear gap to the border.
    p.glossyRoundedRect(1, 3, w - 2, h - 8, (h - 8) * 0.32, base, 4);
    // Star tray, just around the stars (40 px icons at 0.65 w + 80 i, 5 px above the middle)
    // and ending well inside the border.
    double trayLeft = w * 0.6, trayRight = w - 10, trayTop = h * 0.5 - 29, trayBottom = h * 0.5 + 19;
    p.roundedRect(trayLeft, trayTop, trayRight - trayLeft, trayBottom - trayTop, 14);
    p.setColour(Colour{0, 0, 0, locked ? 0.18 : 0.22});
    cairo_fill(cr);
    // Medallion.
    double r = h * 0.34, cx = w * 0.14, cy = h * 0.46;
    p.circle(cx, cy + 2, r);
    p.setColour(base.darker(0.5));
    cairo_fill(cr);
    p.circle(cx, cy, r);
    p.fillRadial(base.lighter(0.5), base.darker(0.15), cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 1.1);
    p.stroke(locked ? base.darker(0.5) : paletteColour("gold").darker(0.35), 3);
    cairo_new_path(cr);
    if (locked)
        IconArt::padlock(p, cx, cy, r * 0.9);
}

bool SceneryArt::levelButton(Painter& p, double w, double h, const std::string& state) {
    cairo_t* cr = p.cr();
    bool locked = state == "lock";
    if (!locked && state != "unlock")
        return false;
    if (w > 1.6 * h) {
        levelPlate(p, w, h, locked);
        return true;
    }
    double r = std::fmin(w, h) / 2 - 3;
    double cx = w / 2, cy = h / 2;
    Colour base = locked ? Colour::rgb(130, 126, 150) : paletteColour("sky");
    p.circle(cx, cy + 3, r);
    p.setColour(base.darker(0.55));
    cairo_fill(cr);
    p.circle(cx, cy, r - 1);
    p.fillRadial(base.lighter(0.45), base.darker(0.2), cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 1.1);
    p.stroke(locked ? base.darker(0.5) : paletteColour("gold").darker(0.35), 4);
    cairo_new_path(cr);
    p.circle(cx, cy, r - 8);
    p.stroke(Colour{1, 1, 1, locked ? 0.25 : 0.45}, 2.5);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.5);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1, 0.5);
    p.circle(0, 0, r * 0.38);
    p.fillRadial(Colour{1, 1, 1, 0.7}, Colour{1, 1, 1, 0}, 0, 0, 0, r * 0.38);
    cairo_new_path(cr);
    cairo_restore(cr);
    if (locked)
        IconArt::padlock(p, cx, cy - r * 0.12, r * 0.48);
    return true;
}

void SceneryArt::giftReward(Painter& p, double w, double h, int count) {
    cairo_t* cr = p.cr();
    // Glow, a bundle of bubbles, and the "+N" badge.
    p.circle(w / 2, h / 2, std::fmin(w, h) / 2);
    p.fillRadial(Colour{1, 0.95, 0.6, 0.65}, Colour{1, 0.9, 0.5, 0}, w / 2, h / 2, 0, std::fmin(w, h) / 2);
    cairo_new_path(cr);
    int shown = std::min(count, 5);
    double r = std::fmin(w, h) * 0.18;
    for (int i = 0; i < shown; ++i) {
        double a = shown == 1 ? 0 : (i - (shown - 1) / 2.0) * 0.55;
        double x = w / 2 + std::sin(a) * r * 1.5, y = h * 0.44 + (1 - std::cos(a)) * r * 1.2;
        cairo_save(cr);
        cairo_translate(cr, x - r, y - r);
        BubbleArt::bubble(p, 2 * r, 2 * r, paletteColour(kKinds[(i * 3) % 8]), kSymbols[(i * 3) % 8]);
        cairo_restore(cr);
    }
    std::string text = "+" + std::to_string(count);
    p.outlinedText(text, w * 0.5, h * 0.78, h * 0.3, Colour{1, 1, 1, 1}, paletteColour("gold"),
                   paletteColour("ink"), h * 0.035);
}

void SceneryArt::caption(Painter& p, double w, double h, const std::string& text, const Colour& fill) {
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    p.outlinedText(shown, w / 2, h / 2, h * 0.62, fill.lighter(0.6), fill, fill.darker(0.7), h * 0.07, w - 8);
}

}  // namespace art
