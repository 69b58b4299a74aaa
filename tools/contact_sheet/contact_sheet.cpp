// Lays every generated picture of the manifest into one PNG, each with its name and size
// under it, on a checkerboard so transparency shows.
//   contact_sheet <manifest> <generated folder> <out.png> [max cell size]
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/assetlib/AssetManifest.h"

namespace {

struct Tile {
    const assets::AssetEntry* entry;
    cairo_surface_t* picture;  // null when missing or unreadable
};

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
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
    cairo_move_to(cr, -ext.x_bearing, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

}  // namespace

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
    const double cell = argc > 4 ? std::atof(argv[4]) : 180;
    const double labelHeight = 30, pad = 8;
    std::vector<Tile> tiles;
    int missing = 0;
    for (const assets::AssetEntry* e : manifest.ofKind(assets::AssetEntry::Kind::Picture)) {
        std::string file = std::string(argv[2]) + "/" + e->path;
        cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
            ++missing;
        }
        tiles.push_back({e, s});
    }
    const int columns = 8;
    const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    const double tileW = cell + pad, tileH = cell + labelHeight + pad;
    int width = static_cast<int>(columns * tileW + pad), height = static_cast<int>(rows * tileH + pad);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
    cairo_paint(cr);
    for (size_t i = 0; i < tiles.size(); ++i) {
        double x = pad + (i % columns) * tileW, y = pad + (i / columns) * tileH;
        checkerboard(cr, x, y, cell, cell);
        const Tile& t = tiles[i];
        bool bad = t.picture == nullptr;
        if (t.picture) {
            int pw = cairo_image_surface_get_width(t.picture), ph = cairo_image_surface_get_height(t.picture);
            bad = pw != t.entry->width || ph != t.entry->height;
            // Small pictures are shown at up to 2x so details can be judged; big ones shrink.
            double scale = std::min({cell / pw, cell / ph, 2.0});
            cairo_save(cr);
            cairo_translate(cr, x + (cell - pw * scale) / 2, y + (cell - ph * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, t.picture, 0, 0);
            cairo_paint(cr);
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
    for (Tile& t : tiles)
        if (t.picture)
            cairo_surface_destroy(t.picture);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("contact_sheet: %zu pictures, %d missing -> %s\n", tiles.size(), missing, argv[3]);
    return missing == 0 ? 0 : 1;
}
