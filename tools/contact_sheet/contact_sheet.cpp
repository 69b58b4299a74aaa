// Lays every generated picture of the manifest into one PNG, each with its name and size
// under it, on a checkerboard so transparency shows. With a shape folder, the outline points
// of collision/<name>.plist are dotted over collision/<name>.png. It also writes
// <out>_board.png: a mock level screen built from the pictures at the places the game puts
// them, to judge the set together as a player sees it.
//   contact_sheet <manifest> <generated folder> <out.png> [shape folder]
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetlib/AssetManifest.h"

namespace {

// `entry` points into the manifest, which must outlive the tile. The tile's surface is released by
// main once the sheet is written.
struct Tile {
    const assets::AssetEntry* entry;
    cairo_surface_t* picture;  // null when missing or unreadable
};

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    // Squares are drawn whole, so the clip trims those that would cross the right or bottom edge
    // when a side is not a multiple of 10. The save and restore pair lifts the clip again.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            double shade = (i + j) % 2 ? 0.80 : 0.68;
            cairo_set_source_rgb(cr, shade, shade, shade + 0.04);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Centres one line of text in `width`, with y as the baseline. Text that is too wide is squeezed
// sideways only: at width 180, text 352 wide gets scale 176 / 352 = 0.5 and keeps its height.
void label(cairo_t* cr, const std::string& text, double x, double y, double width, bool bad) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double scale = ext.width > width - 4 ? (width - 4) / ext.width : 1.0;
    cairo_translate(cr, x + width / 2 - ext.width * scale / 2, y);
    cairo_scale(cr, scale, 1);
    if (bad)
        cairo_set_source_rgb(cr, 1, 0.3, 0.3);
    else
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.95);
    // Cancels the gap before the first glyph's ink, so the measured width and the drawn ink start
    // at the same place.
    cairo_move_to(cr, -ext.x_bearing, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

// Outline points of a shape file ({x,y} texts; the first is the anchor), or none.
std::vector<std::pair<double, double>> shapePoints(const std::string& file) {
    // A file that cannot be opened leaves the text empty, which ends in an empty list and not in
    // an error.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string plist = text.str();
    // Static, so the pattern is compiled once for all shape files. It captures the two numbers of
    // texts such as "<string>{0.5, -12}</string>".
    static const std::regex point("<string>\\{\\s*(-?[0-9.]+)\\s*,\\s*(-?[0-9.]+)\\s*\\}</string>");
    std::vector<std::pair<double, double>> points;
    for (std::sregex_iterator it(plist.begin(), plist.end(), point), end; it != end; ++it)
        points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return points;
}

// Works in the picture's own pixels, so it must be called while the picture's translation and
// scale are still set on `cr`.
void dotOutline(cairo_t* cr, const std::vector<std::pair<double, double>>& points, int w, int h) {
    if (points.size() < 2)
        return;
    // The anchor is a fraction of the picture size, while the other points are pixel offsets from
    // it with y upwards. In a 100 x 80 picture with anchor (0.5, 0.5), point (10, 20) lands at x =
    // 50 + 10 = 60 and y = 80 - (40 + 20) = 20.
    double ax = points[0].first * w, ay = points[0].second * h;
    for (size_t i = 1; i < points.size(); ++i) {
        cairo_arc(cr, ax + points[i].first, h - (ay + points[i].second), 2.2, 0, 6.2832);
        cairo_set_source_rgba(cr, 1, 0.1, 0.1, 0.9);
        // Filling also clears the path, so the next arc starts fresh and no line joins the dots.
        cairo_fill(cr);
    }
}

// Draws pictures by path on a borrowed Cairo context, loading each on first use. The cache owns
// the surfaces, so pointers from get must not be destroyed by callers and end with the Board.
class Board {
public:
    Board(cairo_t* cr, const std::string& dir) : cr_(cr), dir_(dir) {}
    ~Board() {
        for (auto& p : cache_)
            cairo_surface_destroy(p.second);
    }
    // Draws a picture centred on design point (x, y), y up from the bottom of a 720 x 1280 screen.
    void put(const std::string& path, double x, double y, double scale = 1.0) {
        // A picture that cannot be loaded is left out, and the rest of the board is still drawn.
        cairo_surface_t* s = get(path);
        if (!s)
            return;
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_save(cr_);
        // Cairo's y runs down, hence 1280 - y. Moving the origin to the centre before scaling
        // keeps the picture centred at any scale.
        cairo_translate(cr_, x, 1280 - y);
        cairo_scale(cr_, scale, scale);
        cairo_set_source_surface(cr_, s, -w / 2.0, -h / 2.0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    // An atlas label: glyph i of the text's characters from '0', centred on (x, y).
    void digits(const std::string& atlas, const std::string& textValue, int gw, int gh, double x, double y) {
        cairo_surface_t* s = get(atlas);
        if (!s)
            return;
        // The text's full width is halved to centre it: "25" with glyphs 26 wide starts 26 left of
        // x.
        double left = x - gw * textValue.size() / 2.0, top = 1280 - y - gh / 2.0;
        for (size_t i = 0; i < textValue.size(); ++i) {
            int cell = textValue[i] - '0';
            cairo_save(cr_);
            cairo_rectangle(cr_, left + i * gw, top, gw, gh);
            cairo_clip(cr_);
            // Shifts the whole atlas left until the wanted cell lies under the clip: '2' with
            // glyphs 26 wide moves it by 52. Without the clip the neighbouring glyphs would show
            // as well.
            cairo_set_source_surface(cr_, s, left + i * gw - cell * gw, top);
            cairo_paint(cr_);
            cairo_restore(cr_);
        }
    }
    // Gives 0 for a picture that cannot be loaded, so positions computed from it still come out as
    // numbers.
    double width(const std::string& path) {
        cairo_surface_t* s = get(path);
        return s ? cairo_image_surface_get_width(s) : 0;
    }

private:
    cairo_surface_t* get(const std::string& path) {
        for (auto& p : cache_)
            if (p.first == path)
                return p.second;
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ + "/" + path).c_str());
        // Cairo reports a failed load through the status of a non-null surface, which still has to
        // be destroyed. Failures are not cached, so a later call for the same path tries the file
        // again.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        cache_.emplace_back(path, s);
        return s;
    }
    cairo_t* cr_;
    std::string dir_;
    std::vector<std::pair<std::string, cairo_surface_t*>> cache_;
};

// Paints strictly from back to front, so the order of the calls decides what covers what. Returns
// false only when the PNG cannot be written; absent pictures do not count as failure.
bool boardPreview(const std::string& dir, const std::string& out) {
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 1280);
    cairo_t* cr = cairo_create(screen);
    {
        // The inner block ends the Board, and with it the cached surfaces, before the context it
        // draws on is destroyed.
        Board b(cr, dir);
        b.put("MasterMap/bg_game&level&main.jpg", 360, 640);
        // Bottom field, placed by the game's formulas (base height from the centre jar).
        double H = 140 / 2.0 + 130, cx = 360, w3 = b.width("collision/3_01.png"),
               w2 = b.width("collision/2_01.png");
        // Side jars are placed from the picture widths, so they follow a change of size. H is 200;
        // with w3 = 200 and w2 = 150, the left middle jar is centred at 360 - 100 - 75 + 30 = 215.
        double w1 = b.width("collision/1_01.png");
        struct Jar {
            const char *back, *front;
            double x, y;
        } jars[5] = {{"collision/1_01.png", "collision/1_02.png", cx - w3 / 2 - w2 - w1 / 2 + 68, H - 15},
                     {"collision/1_03.png", "collision/1_04.png", cx + w3 / 2 + w2 + w1 / 2 - 58, H - 20},
                     {"collision/2_01.png", "collision/2_02.png", cx - w3 / 2 - w2 / 2 + 30, H - 38},
                     {"collision/2_03.png", "collision/2_04.png", cx + w3 / 2 + w2 / 2 - 30, H - 48},
                     {"collision/3_01.png", "collision/3_02.png", cx, H - 60}};
        // Array order is paint order: the outer jars come first and the centre jar last, so the
        // centre one lies on top where neighbours overlap.
        for (const Jar& j : jars)
            b.put(j.back, j.x, j.y);
        // A falling bubble dropping into the centre jar, between back and front.
        b.put("bubble_3.png", cx + 10, H - 40);
        for (const Jar& j : jars)
            b.put(j.front, j.x, j.y);
        // Grid: eight rows under the ceiling.
        const int kinds[8][11] = {
            {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5},   {5, 6, 6, 7, 7, 0, 1, 1, 2, 2, 0},
            {3, 3, 4, 5, 5, 6, 7, 0, 0, 1, 2},   {2, 4, 4, 6, 6, 7, 3, 3, 5, 5, 0},
            {1, 1, 0, 7, 2, 2, 6, 4, 4, 3, 3},   {5, 0, 0, 1, 2, 6, 6, 7, 3, 4, 0},
            {6, 7, 7, 3, -1, 1, 1, -1, 5, 5, 2}, {-1, 2, 4, -1, -1, 0, -1, -1, 7, -1, 0}};
        // About 56.27, less than the 65 between neighbours in a row, so each row settles into the
        // gaps of the one above.
        double rowStep = 65 * 0.8657598394923444;
        // Odd rows hold 10 bubbles and even rows 11, so the last number of an odd row in the table
        // is not read.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < (r % 2 ? 10 : 11); ++c) {
                // A negative kind marks an empty place.
                if (kinds[r][c] < 0)
                    continue;
                // Odd rows move right by half a bubble. The first bubble of row 0 is at (32.5,
                // 1215.5), that of row 1 at (65, about 1159.2), and the last of an even row at x =
                // 682.5.
                double x = 32.5 + c * 65 + (r % 2) * 32.5, y = 1280 - 32 - 32.5 - r * rowStep;
                b.put("bubble_" + std::to_string(kinds[r][c]) + ".png", x, y);
            }
        // Painted after the grid so that it covers the bubbles it overlaps. Its centre lies 16
        // above the screen, so its upper part is cut off.
        b.put("MasterMap/top.png", 360, 1280 + 16);
        // Launcher with the current and next bubble, the shot counter and the aim guide.
        double lx = 360, ly = 410, lw = b.width("MasterMap/transmit1.png");
        // The launcher goes first because the bubbles and the counter are painted over it. Next
        // bubble and counter sit a quarter of its width to the right and left of its centre.
        b.put("MasterMap/transmit1.png", lx, ly);
        b.put("bubble_0.png", lx + 5, ly + 35);
        b.put("bubble_5.png", lx + lw * 0.25 + 7, ly - 37, 0.8);
        b.digits("UI/UI/font/font_shots.png", "25", 26, 34, lx - lw * 0.25 + 6, ly - 38);
        // Twelve marks lead up and to the left from the current bubble, each 14 across and 36 up:
        // the first at (351, 481), the last at (197, 877).
        for (int i = 1; i <= 12; ++i)
            b.put("Ray/vfx_hong.png", lx + 5 - i * 14, ly + 35 + i * 36);
        // Glyph sizes are passed in with each atlas because digits does not measure the image;
        // they must match the atlas cells.
        b.digits("UI/UI/font/font_score.png", "12850", 28, 38, 360, 1280 - 90);
        b.digits("UI/UI/font/font_score_pop.png", "20", 24, 32, 250, 890);
        b.digits("UI/UI/font/font_bigscore.png", "1000", 36, 48, 360, 230);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(screen, out.c_str());
    cairo_surface_destroy(screen);
    return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Loads all pictures, draws the sheet, then the board. Returns 2 for wrong usage, and 1 when the
// manifest fails, an output cannot be written or a picture is missing.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: contact_sheet <manifest> <generated folder> <out.png> [max cell size]\n");
        return 2;
    }
    assets::AssetManifest manifest;
    std::string error;
    if (!manifest.load(argv[1], error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    // An empty folder name switches the outline dots off.
    const std::string shapes = argc > 4 ? argv[4] : "";
    const double cell = 180;
    const double labelHeight = 30, pad = 8;
    std::vector<Tile> tiles;
    int missing = 0;
    for (const assets::AssetEntry* e : manifest.ofKind(assets::AssetEntry::Kind::Picture)) {
        std::string file = std::string(argv[2]) + "/" + e->path;
        cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
        // A picture that fails to load still gets a tile, so the gap shows on the sheet under its
        // name.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
            ++missing;
        }
        tiles.push_back({e, s});
    }
    const int columns = 8;
    // Rounds up so that a part-filled last row gets its space: 17 pictures give (17 + 7) / 8 = 3
    // rows.
    const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    const double tileW = cell + pad, tileH = cell + labelHeight + pad;
    // The extra pad leaves a margin at the right and bottom as well. Tiles are 188 x 218, so three
    // rows make a sheet of 1512 x 662.
    int width = static_cast<int>(columns * tileW + pad), height = static_cast<int>(rows * tileH + pad);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
    cairo_paint(cr);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Fills row by row: tile 9 is in column 1 of row 1, at x = 8 + 188 = 196 and y = 8 + 218 =
        // 226.
        double x = pad + (i % columns) * tileW, y = pad + (i / columns) * tileH;
        checkerboard(cr, x, y, cell, cell);
        const Tile& t = tiles[i];
        bool bad = t.picture == nullptr;
        if (t.picture) {
            int pw = cairo_image_surface_get_width(t.picture), ph = cairo_image_surface_get_height(t.picture);
            // A size that differs from the manifest turns the labels red, but the picture is still
            // drawn and does not count as missing.
            bad = pw != t.entry->width || ph != t.entry->height;
            // Small pictures are shown at up to 2x so details can be judged; big ones shrink.
            double scale = std::min({cell / pw, cell / ph, 2.0});
            cairo_save(cr);
            // Centres the scaled picture in its cell: a 40 x 40 picture at 2x is 80 wide and
            // starts 50 from the left edge.
            cairo_translate(cr, x + (cell - pw * scale) / 2, y + (cell - ph * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, t.picture, 0, 0);
            cairo_paint(cr);
            const std::string& path = t.entry->path;
            if (!shapes.empty() && path.rfind("collision/", 0) == 0) {
                // Drops the 10 characters of "collision/" and the 4 of the extension:
                // "collision/1_01.png" becomes "1_01".
                std::string name = path.substr(10, path.size() - 14);
                dotOutline(cr, shapePoints(shapes + "/" + name + ".plist"), pw, ph);
            }
            // Undoes the picture's scale before the labels, which are placed in sheet coordinates.
            cairo_restore(cr);
        }
        std::string name = t.entry->path;
        std::string size = std::to_string(t.entry->width) + "x" + std::to_string(t.entry->height) +
                           (t.picture ? "" : " MISSING");
        label(cr, name, x, y + cell + 13, cell, bad);
        label(cr, size, x, y + cell + 26, cell, bad);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, argv[3]);
    cairo_surface_destroy(sheet);
    // Only the surfaces are freed here; the tiles stay, since their number is printed at the end.
    for (Tile& t : tiles)
        if (t.picture)
            cairo_surface_destroy(t.picture);
    std::string boardFile = argv[3];
    // "out/sheet.png" becomes "out/sheet_board.png". A name without any dot is kept whole and gets
    // the ending added.
    boardFile = boardFile.substr(0, boardFile.rfind('.')) + "_board.png";
    // The board is drawn only after the sheet has been written successfully.
    if (status != CAIRO_STATUS_SUCCESS || !boardPreview(argv[2], boardFile)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[3]);
        return 1;
    }
    // Hand back Cairo's and fontconfig's caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    // Comes after Cairo's reset because Cairo's font caches can still hold fontconfig objects.
    FcFini();
    std::printf("contact_sheet: %zu pictures, %d missing -> %s\n", tiles.size(), missing, argv[3]);
    // Missing pictures give a failing exit code even though both PNGs have been written.
    return missing == 0 ? 0 : 1;
}
