/*
 * Gives the asset tests one shared manifest and plain access to the generated files. The manifest
 * is parsed on the first call and the same object is returned afterwards.
 */
#include "assets/AssetTestSupport.h"

#include <fstream>
#include <sstream>

const assets::AssetManifest& assetManifest() {
    static assets::AssetManifest manifest;
    // Initialising this static runs the load once, after the manifest above is constructed. A
    // failed load is reported in whichever test calls first; later callers get the manifest as the
    // failure left it.
    static bool loaded = [] {
        std::string error;
        bool ok = manifest.load(BUBBLE_ASSET_SOURCE_DIR "/manifest.txt", error);
        if (!ok)
            ADD_FAILURE() << error;
        return ok;
    }();
    (void)loaded;
    return manifest;
}

std::string generatedPath(const std::string& assetPath) {
    return std::string(BUBBLE_GENERATED_DIR) + "/" + assetPath;
}

std::string readWholeFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    // For a missing file nothing is inserted and the result is "", the same as for an existing
    // empty file.
    out << in.rdbuf();
    return out.str();
}
