#pragma once

#include <vector>

#include "board/RowCol.h"

// Shape and measures of the hexagonal board: 200 rows from the top, 11 cells on even rows and
// 10 on odd rows, which are shifted right by half a cell.
namespace grid {

constexpr int kRows = 200;
constexpr int kCols = 11;  // slots per row; slot 10 of an odd row is never used
constexpr double kBubbleRadius = 32.5;
constexpr double kRowStepFactor = 0.8657598394923444;
constexpr double kLeftMargin = 2.5;
constexpr float kPtm = 32.0f;  // design units per Box2D metre
constexpr float kBlockingDistance = 51.5f;

// Number of cells of a row: 11 on even rows, 10 on odd rows.
inline int colsInRow(int row) {
    return row % 2 == 0 ? 11 : 10;
}

// Centre of a cell in layer coordinates for a window `winHeight` high and the board's scroll
// offset, computed in double precision and rounded to float at the end.
void cellCentre(int row, int col, double winHeight, double scrollOffset, float* x, float* y);

}  // namespace grid

// The cell exists: 0 <= row <= 199 and the column lies within the row.
bool IsValidPos(int row, int col);

// Appends the valid neighbours of a valid cell to `out` (not cleared first), in this order:
// left, right, above, below, above diagonal, below diagonal. Nothing for an invalid cell.
void GetAround(int row, int col, std::vector<RowCol>& out);
