#pragma once

#include <map>
#include <string>
#include <vector>

namespace assets {

// One generated file of the resource tree, as listed in assets-src/manifest.txt.
struct AssetEntry {
    enum class Kind { Picture, Sound, Font };

    Kind kind = Kind::Picture;
    std::string path;  // path under the resource tree, e.g. "MasterMap/top.png"
    int width = 0;     // pictures: size in pixels (design units at 1x)
    int height = 0;
    std::string recipe;                         // pictures: drawing recipe; sounds: recipe name in sounds.txt
    std::map<std::string, std::string> params;  // key=value words after the recipe
    int line = 0;                               // line in the manifest, for messages

    std::string param(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback) const;
};

// The list of every generated asset. The generators, the build and the tests all read it, so
// the set the build produces and the set the tests expect cannot drift apart.
//
// Format, one entry a line ('#' starts a comment):
//   picture <path> <width> <height> <recipe> [key=value ...]
//   sound   <path> <recipe>
//   font    <path> source=<absolute path of the installed font>
class AssetManifest {
public:
    // Reads the file; false (with `error` set to "file:line: reason") on any malformed line.
    bool load(const std::string& file, std::string& error);
    bool parse(const std::string& text, const std::string& fileName, std::string& error);

    const std::vector<AssetEntry>& entries() const { return entries_; }
    const AssetEntry* find(const std::string& path) const;
    std::vector<const AssetEntry*> ofKind(AssetEntry::Kind kind) const;

private:
    std::vector<AssetEntry> entries_;
};

}  // namespace assets
