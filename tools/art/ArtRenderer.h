#pragma once

#include <string>

#include "tools/assetlib/AssetManifest.h"

namespace art {

// Draws one picture entry of the manifest into a PNG file of the entry's size. The entry's
// recipe chooses the art family; its key=value words are the recipe's parameters.
class ArtRenderer {
public:
    // Writes `file`; false with `error` set on an unknown recipe, bad parameters or a write error.
    static bool renderToFile(const assets::AssetEntry& entry, const std::string& file, std::string& error);
    static bool knowsRecipe(const std::string& recipe);
};

}  // namespace art
