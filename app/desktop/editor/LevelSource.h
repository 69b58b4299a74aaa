#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A level as its designer writes it: the text source of assets-src/levels/Level_<n>.txt. It reads
// and writes that format (the one tools/levels.py builds level files from) and makes the level
// file the game reads, byte for byte as the tool makes it, so the editor, the tool and the game
// always agree on what a source means.
//
// Source lines: comments ("# ..."), "shots N", "goal pieces|pop|gems KEY N", "stars A B C",
// "chance KEY W KEY W ...", "board", then one line per row from row 0 with a token per cell:
// "." empty; colours r y g b p o k c; A air, L lightning, S stone, H black hole, T cat; G<n> a gem
// centre of colour n (1-8); gp a gem part; a trailing "~" puts a cloud on the bubble, then "*" a
// star piece under the cell.
class LevelSource {
public:
    using Cell = std::pair<int, int>;  // row, column

    struct Bubble {
        std::string key;      // "red", "air", "gem", ...
        int gemColour = 0;    // a gem centre's colour, 1-8
        bool gemPart = false; // a gem part: it takes the colour of the centre beside it
        std::string cover = "N";  // "N" or "cloud"

        bool operator==(const Bubble& other) const {
            return key == other.key && gemColour == other.gemColour && gemPart == other.gemPart &&
                   cover == other.cover;
        }
    };

    // The goal types of a level file: uncover pieces, pop bubbles of one kind, break gems.
    enum GoalType { kPieces = 0, kPop = 1, kGems = 2 };

    std::vector<std::string> comments;  // the comment lines above the first setting, kept as written
    int shots = 0;
    int goalType = kPop;
    std::string goalKey;
    int goalCount = 0;
    std::array<int, 3> stars{};
    std::vector<std::pair<std::string, int>> chance;
    std::map<Cell, Bubble> bubbles;
    std::map<Cell, std::string> pieces;  // lower pieces under cells ("star")

    // Reads a source; false with a message naming the line on any fault (out is then undefined).
    static bool parse(const std::string& text, LevelSource& out, std::string& error);
    // The source text, in the layout the shipped sources use.
    std::string write() const;
    // The level file ("EmigratedLeve/Level_<n>.json") this source makes; "" with `error` set when
    // a gem part has no gem centre beside it.
    std::string toLevelFile(std::string& error) const;

    // The token a cell is drawn with in the source ("." for an empty cell without a piece).
    std::string tokenAt(int row, int col) const;
    // The last row that holds a bubble or a piece (-1 on an empty board).
    int lastRow() const;

    bool operator==(const LevelSource& other) const;
    bool operator!=(const LevelSource& other) const { return !(*this == other); }

    // The kind names of the one-letter tokens, and back.
    static const char* kindOfToken(char token);
    static char tokenOfKind(const std::string& kind);
    // The six cells around a gem centre in the order its parts are numbered 1..6.
    static std::array<Cell, 6> gemPartCells(int row, int col);
};
