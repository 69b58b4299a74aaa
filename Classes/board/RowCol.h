#pragma once

#include <cstdint>

// A grid cell: row from the top, then column. (-1, -1) marks a bubble that is not in the grid.
struct RowCol {
    int32_t row = -1;
    int32_t col = -1;

    RowCol() = default;
    RowCol(int32_t r, int32_t c) : row(r), col(c) {}

    bool isNone() const { return row == -1 && col == -1; }
    bool operator==(const RowCol& other) const { return row == other.row && col == other.col; }
    bool operator!=(const RowCol& other) const { return !(*this == other); }
};

// A cell as the nearest-cell search answers it and the board stores its landing cell: a pair of
// floats, row first. Callers convert it back to integers.
struct RowColF {
    float row = -1;
    float col = -1;

    RowColF() = default;
    RowColF(float r, float c) : row(r), col(c) {}

    RowCol toRowCol() const { return RowCol(static_cast<int32_t>(row), static_cast<int32_t>(col)); }
};
