#pragma once

#include <string>

// What a click of the level editor puts on a cell: a bubble of one kind, a whole gem (centre and
// six parts), a cloud cover on the bubble there, a star piece under the cell, or the eraser.
struct EditorBrush {
    enum Kind { kBubble, kGem, kCover, kPiece, kEraser };

    Kind kind = kBubble;
    std::string key;     // the bubble kind, cover or piece key ("red", "cloud", "star")
    int gemColour = 0;   // for kGem: 1-8

    static EditorBrush bubble(const std::string& key) { return {kBubble, key, 0}; }
    static EditorBrush gem(int colour) { return {kGem, "gem", colour}; }
    static EditorBrush cover(const std::string& key) { return {kCover, key, 0}; }
    static EditorBrush piece(const std::string& key) { return {kPiece, key, 0}; }
    static EditorBrush eraser() { return {kEraser, "", 0}; }

    // A short name for the palette and the status line ("red", "gem 3", "eraser").
    std::string label() const {
        if (kind == kGem)
            return "gem " + std::to_string(gemColour);
        return kind == kEraser ? "eraser" : key;
    }
};
