/*
 * Draws the icon inside a centred square whose side is the picture's shorter one, with positions
 * given as fractions of that side. Tile, cluster and launcher are painted in that order, since
 * later shapes cover earlier ones. The bubbles all pass through bubbleAt, which turns a centre and
 * radius into the box that BubbleArt::bubble fills.
 */
#include "tools/art/AppIconArt.h"

#include <cmath>

#include "tools/art/BubbleArt.h"

namespace art {

namespace {

struct IconBubble {
    double x, y;  // centre, in parts of the icon's side
    const char* colour;
    const char* symbol;
};

// A hexagonal cluster, three rows, the middle row offset by half a bubble.
const IconBubble kCluster[] = {
    {0.26, 0.22, "red", "heart"},      {0.42, 0.22, "yellow", "star"},  {0.58, 0.22, "blue", "diamond"},
    {0.74, 0.22, "green", "triangle"}, {0.34, 0.36, "purple", "moon"},  {0.50, 0.36, "red", "heart"},
    {0.66, 0.36, "yellow", "star"},    {0.42, 0.50, "blue", "diamond"},
};

const double kBubbleRadius = 0.08;

}  // namespace

void AppIconArt::icon(Painter& p, double w, double h) {
    // A 64x48 picture gives a side of 48 and a shift of 8 to the right.
    double size = std::fmin(w, h);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, (w - size) / 2, (h - size) / 2);
    tile(p, size);
    cluster(p, size);
    launcher(p, size);
    cairo_restore(cr);
}

void AppIconArt::tile(Painter& p, double size) {
    double inset = size * 0.04;
    p.roundedRect(inset, inset, size - 2 * inset, size - 2 * inset, size * 0.18);
    p.fillVertical(paletteColour("navy"), paletteColour("sky").darker(0.2), inset, size - inset);
    // The outline never gets thinner than one pixel: at side 16 the 2% would be only 0.32.
    p.stroke(paletteColour("ink"), std::fmax(1.0, size * 0.02));
    cairo_new_path(p.cr());
}

void AppIconArt::cluster(Painter& p, double size) {
    for (const IconBubble& b : kCluster)
        bubbleAt(p, b.x * size, b.y * size, kBubbleRadius * size, b.colour, b.symbol);
}

void AppIconArt::launcher(Painter& p, double size) {
    cairo_t* cr = p.cr();
    // A wooden base with the ready bubble sitting in it.
    p.roundedRect(size * 0.30, size * 0.84, size * 0.40, size * 0.10, size * 0.05);
    p.fillVertical(paletteColour("wood").lighter(0.25), paletteColour("wood").darker(0.3), size * 0.84,
                   size * 0.94);
    p.stroke(paletteColour("ink"), std::fmax(1.0, size * 0.015));
    cairo_new_path(cr);
    const double readyX = 0.5 * size, readyY = 0.83 * size;
    bubbleAt(p, readyX, readyY, kBubbleRadius * size, "green", "triangle");
    // The shot on its way up to the cluster, with a trail of dots back to the launcher.
    const double shotX = 0.64 * size, shotY = 0.60 * size;
    // Fractions of the way from the ready bubble to the shot. Each bubble covers about 0.30 of
    // that distance, so both dots fall in the visible gap between them.
    for (double t : {0.42, 0.58}) {
        p.circle(readyX + (shotX - readyX) * t, readyY + (shotY - readyY) * t, size * 0.018);
        p.setColour(paletteColour("white").withAlpha(0.8));
        cairo_fill(cr);
    }
    bubbleAt(p, shotX, shotY, kBubbleRadius * size, "purple", "moon");
}

void AppIconArt::bubbleAt(Painter& p, double cx, double cy, double radius, const char* colour,
                          const char* symbol) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // The bubble is drawn in a box starting at (0, 0), so the origin moves to the box's top left
    // corner. The restore keeps shifts from adding up.
    cairo_translate(cr, cx - radius, cy - radius);
    BubbleArt::bubble(p, 2 * radius, 2 * radius, paletteColour(colour), symbol);
    cairo_restore(cr);
}

}  // namespace art
