// Build-time generator of the game's pictures: renders the manifest's picture entries to PNG.
//   gen_art <manifest> <output folder> [asset path ...]
// Without asset paths it renders every picture of the manifest.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/art/ArtRenderer.h"
#include "tools/assetlib/AssetManifest.h"

namespace {

bool renderOne(const assets::AssetEntry& entry, const std::filesystem::path& outDir) {
    std::filesystem::path file = outDir / entry.path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!art::ArtRenderer::renderToFile(entry, file.string(), error)) {
        std::fprintf(stderr, "gen_art: %s (manifest line %d): %s\n", entry.path.c_str(), entry.line,
                     error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_art <manifest> <output folder> [asset path ...]\n");
        return 2;
    }
    assets::AssetManifest manifest;
    std::string error;
    if (!manifest.load(argv[1], error)) {
        std::fprintf(stderr, "gen_art: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::path outDir = argv[2];
    bool ok = true;
    if (argc == 3) {
        for (const assets::AssetEntry* entry : manifest.ofKind(assets::AssetEntry::Kind::Picture))
            ok = renderOne(*entry, outDir) && ok;
    }
    for (int i = 3; i < argc; ++i) {
        const assets::AssetEntry* entry = manifest.find(argv[i]);
        if (!entry || entry->kind != assets::AssetEntry::Kind::Picture) {
            std::fprintf(stderr, "gen_art: %s is no picture of the manifest\n", argv[i]);
            ok = false;
            continue;
        }
        ok = renderOne(*entry, outDir) && ok;
    }
    // Hand back Cairo's and fontconfig's caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}
