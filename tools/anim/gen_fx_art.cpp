// Build-time generator of the pictures the animations use (assets-src/anim/pictures.txt, in the
// manifest's picture format). Recipes of the main art generator are drawn by it; the effect
// recipes ("fx_...") by FxArt.
//   gen_fx_art <picture list> <output folder> <asset path ...>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/anim/FxArt.h"
#include "tools/art/ArtRenderer.h"
#include "tools/art/Colour.h"
#include "tools/assetlib/AssetManifest.h"

namespace {

// The colour name is checked before any cairo object exists, so that early return has nothing to
// release. When the draw call reports failure, the `&&` skips the PNG step and the file is left
// untouched.
bool drawEffect(const assets::AssetEntry& entry, const std::string& file, std::string& error) {
    std::string colour = entry.param("colour", "white");
    if (!art::isPaletteColour(colour)) {
        error = "unknown colour '" + colour + "'";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
    cairo_t* cr = cairo_create(surface);
    art::Painter painter(cr);
    bool drawn = anim::FxArt::draw(painter, entry.recipe, entry.width, entry.height, colour);
    // The context goes first, but the surface must outlive the PNG call, which reads its pixels.
    cairo_destroy(cr);
    bool written = drawn && cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!drawn)
        error = "unknown recipe '" + entry.recipe + "'";
    else if (!written)
        error = "cannot write " + file;
    return written;
}

bool renderOne(const assets::AssetEntry& entry, const std::filesystem::path& outDir) {
    std::filesystem::path file = outDir / entry.path;
    std::error_code ec;
    // With an error_code this call does not throw on filesystem errors. If the folder is still
    // missing, the failed PNG write reports the problem.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    // Effect recipes are asked first, so a name known to both generators is drawn by FxArt.
    bool ok = anim::FxArt::knows(entry.recipe) ? drawEffect(entry, file.string(), error)
                                               : art::ArtRenderer::renderToFile(entry, file.string(), error);
    if (!ok)
        std::fprintf(stderr, "gen_fx_art: %s (line %d): %s\n", entry.path.c_str(), entry.line, error.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_fx_art <picture list> <output folder> [asset path ...]\n");
        return 2;
    }
    assets::AssetManifest list;
    std::string error;
    if (!list.load(argv[1], error)) {
        std::fprintf(stderr, "gen_fx_art: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    if (argc == 3) {
        // The call stands left of `&& ok`, so one failed picture does not stop the rest but still
        // turns the exit code to 1.
        for (const assets::AssetEntry* entry : list.ofKind(assets::AssetEntry::Kind::Picture))
            ok = renderOne(*entry, argv[2]) && ok;
    }
    for (int i = 3; i < argc; ++i) {
        const assets::AssetEntry* entry = list.find(argv[i]);
        if (!entry) {
            std::fprintf(stderr, "gen_fx_art: %s is not in the picture list\n", argv[i]);
            ok = false;
            continue;
        }
        ok = renderOne(*entry, argv[2]) && ok;
    }
    // Frees the library-wide caches, which leak checkers would otherwise report. All cairo objects
    // must be gone by now, and cairo comes before fontconfig because its font caches can hold
    // fontconfig objects.
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}
