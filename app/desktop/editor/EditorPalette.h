#pragma once

#include <string>
#include <vector>

#include "app/desktop/editor/EditorBrush.h"

// The editor's brushes: every bubble kind of the bubble table that a level source can name (each
// gem colour its own brush), every cover of the upper-piece table, every piece of the
// lower-piece table, then the eraser. Each with the armature the game shows it with.
struct EditorPaletteEntry {
    EditorBrush brush;
    std::string armature;  // "" when the kind has none
};

class EditorPalette {
public:
    static constexpr int kGemColours = 8;

    // From the game's loaded tables.
    static std::vector<EditorPaletteEntry> fromTables();
};
