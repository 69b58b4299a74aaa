#pragma once

#include "bottom/DownBumperQiuCSV.h"
#include "data/CustomsJsonData.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
}
class ExhibitionMapLayer;

// A lower piece: an animation lying in a grid cell behind the bubbles. In levels whose goal is
// to uncover them it plays a hit whenever a bubble in front of it pops.
class BumperQiuDown : public engine::Node {
public:
    // The piece of a level's "tile" entry, showing its table row's armature. Null when the
    // set-up fails.
    static BumperQiuDown* create(const DOWNDATA& entry, ExhibitionMapLayer* board);

    void setRowColIndex(int row, int column);
    int getRowIndex() const { return row_; }
    void setRowIndex(int row) { row_ = row; }
    int getColIndex() const { return column_; }
    void setColIndex(int column) { column_ = column; }

    // Hit once, then back to the idle loop.
    void playHit();

    // The piece seen through a bubble in front of it: a faded, smaller copy of its animation,
    // for the board to draw over the bubbles so that a player sees where to dig. Made once (null
    // when the armature cannot be made); the caller adds it to the board, which holds it.
    engine::Node* makeCoverHint();
    // Puts the hint on the piece's position; it shows only while a bubble covers the piece.
    void placeCoverHint(bool covered);

    const Down_Ddata& getRowData() const { return rowData_; }
    const DOWNDATA& getEntry() const { return entry_; }
    engine::Armature* getArmature() const { return armature_; }

    // Tag of the piece's animation among its children.
    static constexpr int kArmatureTag = 1;

protected:
    BumperQiuDown() = default;
    bool init(const DOWNDATA& entry, ExhibitionMapLayer* board);

private:
    DOWNDATA entry_;
    Down_Ddata rowData_;
    ExhibitionMapLayer* board_ = nullptr;   // owns the piece's parent; not owned here
    engine::Armature* armature_ = nullptr;  // child at z-order 2
    engine::Node* coverHint_ = nullptr;     // a child of the board layer; not owned here
    int row_ = -1;
    int column_ = -1;
};
