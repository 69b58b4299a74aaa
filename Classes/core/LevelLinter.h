#pragma once

#include <string>
#include <vector>

#include "bottom/PieceCSVTable.h"
#include "data/BumperQiuCSVData.h"

// One problem of a level file: where (the file's name, the field, the entry and its cell when
// it has one) and what. Errors are levels the game cannot play as written; warnings are data
// the game ignores or a level that plays but probably not as meant.
struct LevelFinding {
    bool error = true;
    std::string level;  // the file's name, as the finding is printed
    std::string field;  // e.g. "bubble[12] (row 4, col 11)", "LevelType.Number"
    std::string message;

    // "error: Level_3.json: bubble[12] (row 4, col 11): the cell is outside the grid"
    std::string line() const;
};

// The tables a level file is checked against.
struct LevelLintTables {
    std::vector<BUBBLE_DATA> bubbles;
    std::vector<PIECE_DATA> covers;  // upper pieces, a bubble's "F"
    std::vector<PIECE_DATA> pieces;  // lower pieces, "tile" entries and goal type 0
    // Keys of the goal pictures ("goalmaps" of the configuration); empty: not checked.
    std::vector<std::string> goalPictures;

    // The game's own tables, loaded through their readers.
    static LevelLintTables shipped();
};

// Checks one level file against the grid, the tables and the rules that read it: cells inside
// the grid, one bubble (and one lower piece) per cell, known kinds, covers and pieces, bubbles
// hanging from row 0, the ready bubbles' kinds on the board, a goal that can be reached with what
// the level holds, a positive shot budget and increasing star thresholds.
class LevelLinter {
public:
    explicit LevelLinter(LevelLintTables tables) : tables_(std::move(tables)) {}

    // Every finding of the file's text, in the order of the file's fields.
    std::vector<LevelFinding> lint(const std::string& levelName, const std::string& json) const;
    static bool hasError(const std::vector<LevelFinding>& findings);

private:
    LevelLintTables tables_;
};
