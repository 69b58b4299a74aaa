// Lays level previews (PNG pictures of whole boards, `bubble --preview N`) side by side in one
// picture, each scaled to one width with its file's name above it, so that a designer sees every
// shipped level at a glance.
//   level_sheet <out.png> <columns> <picture.png>...
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sizes in sheet pixels. Only the width of a tile is fixed; its height follows from the pictures.
constexpr double kTileWidth = 180;
constexpr double kTitleHeight = 26;
constexpr double kPad = 10;

// "out/level_3.png" gives "level_3". Without a slash, npos + 1 wraps to 0 and the whole path is
// kept.
std::string titleOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Here y is the baseline of the text, not its top. The save and restore keep the font and colour
// from leaking into the caller's drawing.
void title(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.97);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: level_sheet <out.png> <columns> <picture.png>...\n");
        return 2;
    }
    // atoi gives 0 for text that is no number; at least one column keeps the divisions by columns
    // below valid.
    const int columns = std::max(1, std::atoi(argv[2]));
    std::vector<cairo_surface_t*> pictures;
    std::vector<std::string> titles;
    double tallest = 0;
    for (int i = 3; i < argc; ++i) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png(argv[i]);
        // Cairo reports a failed load through the surface's status, not a null pointer, so even
        // the failed surface has to be destroyed. The other pictures are still laid out.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "level_sheet: %s cannot be read\n", argv[i]);
            cairo_surface_destroy(picture);
            continue;
        }
        const double scale = kTileWidth / cairo_image_surface_get_width(picture);
        // Heights are compared after scaling: a 360 x 640 picture has scale 0.5 and counts as 320.
        // The tallest one sets the height of every row.
        tallest = std::max(tallest, cairo_image_surface_get_height(picture) * scale);
        pictures.push_back(picture);
        titles.push_back(titleOf(argv[i]));
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "level_sheet: no picture to lay out\n");
        return 1;
    }
    // Rounds up so that a part-filled last row gets its space: 13 pictures in 5 columns give 17 /
    // 5 = 3 rows.
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    const double tileHeight = kTitleHeight + tallest + kPad;
    const int width = static_cast<int>(kPad + columns * (kTileWidth + kPad));
    const int height = static_cast<int>(kPad + rows * tileHeight);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.1, 0.11, 0.16);
    cairo_paint(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double x = kPad + static_cast<double>(i % columns) * (kTileWidth + kPad);
        const double y = kPad + static_cast<double>(i / columns) * tileHeight;
        title(cr, titles[i], x, y + 17);
        const double scale = kTileWidth / cairo_image_surface_get_width(pictures[i]);
        cairo_save(cr);
        // Translating before scaling keeps the offset in sheet pixels; the other way round it
        // would shrink or grow with the picture.
        cairo_translate(cr, x, y + kTitleHeight);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pictures[i], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        // The picture's last use is above, so its surface is released here, one per pass.
        cairo_surface_destroy(pictures[i]);
    }
    cairo_destroy(cr);
    const cairo_status_t written = cairo_surface_write_to_png(sheet, argv[1]);
    cairo_surface_destroy(sheet);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "level_sheet: %s cannot be written\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s: %zu levels\n", argv[1], titles.size());
    return 0;
}
