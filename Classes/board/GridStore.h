#pragma once

#include <array>

#include "board/GridGeometry.h"

// One of the board's two grids: 200 x 11 non-owning slots, row-major, null meaning empty.
// Reads and writes outside the grid are refused (a read gives null), so bad cells coming from
// level files or positions can never reach memory beyond the slots.
template <class T>
class GridStore {
public:
    GridStore() { clear(); }

    void clear() { slots_.fill(nullptr); }

    T* at(int row, int col) const { return inSlots(row, col) ? slots_[index(row, col)] : nullptr; }

    // Writes the slot; false (and no change) for a cell outside the grid.
    bool set(int row, int col, T* item) {
        if (!inSlots(row, col) || !IsValidPos(row, col)) {
            return false;
        }
        slots_[index(row, col)] = item;
        return true;
    }

    // Empties the slot when it still holds `item`.
    void clearIf(int row, int col, const T* item) {
        if (inSlots(row, col) && IsValidPos(row, col) && slots_[index(row, col)] == item) {
            slots_[index(row, col)] = nullptr;
        }
    }

private:
    static bool inSlots(int row, int col) {
        return row >= 0 && row < grid::kRows && col >= 0 && col < grid::kCols;
    }
    static int index(int row, int col) { return row * grid::kCols + col; }

    std::array<T*, grid::kRows * grid::kCols> slots_{};
};
