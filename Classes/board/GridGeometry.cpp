/*
 * Turns hexagonal grid cells into layer positions and finds their neighbours, using row parity for
 * the half-cell shift.
 */
#include "board/GridGeometry.h"

namespace grid {

void cellCentre(int row, int col, double winHeight, double scrollOffset, float* x, float* y) {
    const double shift = static_cast<double>(row % 2) * kBubbleRadius;
    const double cx = 2.0 * col * kBubbleRadius + kBubbleRadius + shift + kLeftMargin;
    // Rows hang from the window top: row 1, column 0 at height 1280 and offset 0 gives about
    // (67.5, 1191.2).
    const double cy = winHeight - (2.0 * row * kBubbleRadius * kRowStepFactor + kBubbleRadius) + scrollOffset;
    *x = static_cast<float>(cx);
    *y = static_cast<float>(cy);
}

}  // namespace grid

bool IsValidPos(int row, int col) {
    return row >= 0 && row < grid::kRows && col >= 0 && col < grid::colsInRow(row);
}

void GetAround(int row, int col, std::vector<RowCol>& out) {
    if (!IsValidPos(row, col)) {
        return;
    }
    // Odd rows sit half a cell to the right, so (1, 0) touches column 1 above and below.
    const int diagonal = row % 2 == 1 ? col + 1 : col - 1;
    const RowCol candidates[] = {
        {row, col - 1}, {row, col + 1},      {row - 1, col},
        {row + 1, col}, {row - 1, diagonal}, {row + 1, diagonal},
    };
    for (const RowCol& cell : candidates) {
        if (IsValidPos(cell.row, cell.col)) {
            out.push_back(cell);
        }
    }
}
