#pragma once

#include <string>
#include <vector>

#include "board/RowCol.h"

class ExhibitionMapLayer;
class Shoot;

// Breadth-first searches over the board's grid, in the neighbour order of the grid, so that the
// cells come out in the same order on every run.
class GridSearch {
public:
    // The cells connected to `start` through bubbles whose kind key is `key`, `start` first, in
    // the order the search reaches them.
    static std::vector<RowCol> sameKind(const ExhibitionMapLayer& board, RowCol start,
                                        const std::string& key);
    // The occupied cells that do not hang from row 0 through standing bubbles, in row-major
    // order. With no standing bubble in row 0, every standing bubble.
    static std::vector<RowCol> unheld(const ExhibitionMapLayer& board);
    // The bubble is there and neither waits for its pop nor is leaving the board.
    static bool isStanding(const Shoot* bubble);
};
