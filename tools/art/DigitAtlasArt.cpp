#include "tools/art/DigitAtlasArt.h"

#include <cmath>

namespace art {

namespace {

std::string shownText(char c) {
    if (c == 'x')
        return "\xC3\x97";  // U+00D7 multiplication sign
    return std::string(1, c);
}

}  // namespace

void DigitAtlasArt::atlas(Painter& p, int gw, int gh, const std::string& drawn, const Colour& fill) {
    cairo_t* cr = p.cr();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double outline = std::fmax(1.5, gh * 0.075);
    // Size the font so a digit fills the cell's height, minus the outline, and fits its width.
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t zero;
    cairo_text_extents(cr, "0", &zero);
    double size = 100 * std::fmin((gh - 2 * outline - 2) / zero.height, (gw - 2 * outline - 1) / zero.width);
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, "0", &zero);
    double baseline = gh / 2.0 - zero.y_bearing - zero.height / 2;

    Colour top = fill.lighter(0.55), bottom = fill.darker(0.05);
    Colour edge = fill.darker(0.7);
    if (fill.r > 0.95 && fill.g > 0.95 && fill.b > 0.95) {
        // A white atlas is tinted by the game: keep it light with a neutral dark edge.
        top = Colour{1, 1, 1, 1};
        bottom = Colour::rgb(222, 226, 236);
        edge = Colour::rgb(40, 36, 64);
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        std::string text = shownText(drawn[i]);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        double cellX = static_cast<double>(i) * gw;
        double x = cellX + gw / 2.0 - ext.x_bearing - ext.width / 2;
        double y = baseline;
        if (drawn[i] == 'x' || drawn[i] == '+' || drawn[i] == '-')
            y = gh / 2.0 - ext.y_bearing - ext.height / 2;
        cairo_save(cr);
        cairo_rectangle(cr, cellX, 0, gw, gh);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        p.setColour(edge);
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        p.fillVertical(top, bottom, gh / 2.0 - zero.height / 2, gh / 2.0 + zero.height / 2);
        cairo_new_path(cr);
        // A thin shine on the upper part of each glyph.
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        cairo_clip(cr);
        cairo_rectangle(cr, cellX, 0, gw, gh / 2.0 - zero.height * 0.12);
        p.setColour(Colour{1, 1, 1, 0.28});
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

}  // namespace art
