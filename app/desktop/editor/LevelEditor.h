#pragma once

#include <functional>
#include <vector>

#include "app/desktop/editor/EditorBrush.h"
#include "app/desktop/editor/LevelSource.h"

// The level being edited, with undo and redo over every change. Cells are the board's hexagonal
// cells; a cell outside the grid is refused, and so is a gem whose parts would reach outside it.
//
// A drag is one stroke: every cell it touches changes in one undo step, and the first cell of the
// stroke decides whether a cover or piece brush adds or takes away for the whole stroke.
class LevelEditor {
public:
    explicit LevelEditor(LevelSource level = LevelSource());

    const LevelSource& level() const { return level_; }

    // Paints one cell; false when the brush is refused there or changes nothing.
    bool paint(const EditorBrush& brush, int row, int col);
    void beginStroke();
    void endStroke();

    // Any other change (shots, goal, stars, chances) as one undo step; false when nothing changed.
    bool change(const std::function<void(LevelSource&)>& edit);

    bool undo();
    bool redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // Changed since it was loaded or last saved.
    bool isModified() const { return level_ != saved_; }
    void markSaved() { saved_ = level_; }

private:
    bool paintCell(const EditorBrush& brush, int row, int col);
    bool placeGem(int colour, int row, int col);
    // Takes the bubble off a cell; a gem goes whole, centre and parts together.
    void removeBubble(int row, int col);
    void record(const LevelSource& before);

    LevelSource level_;
    LevelSource saved_;
    std::vector<LevelSource> undo_;
    std::vector<LevelSource> redo_;
    bool inStroke_ = false;
    LevelSource strokeStart_;
    int strokeMode_ = 0;  // cover/piece brushes: +1 adds, -1 takes away, 0 not decided yet
};
