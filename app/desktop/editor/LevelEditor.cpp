/*
 * Applies edits to a level and keeps undo and redo as stacks of whole levels. An edit copies the
 * level, changes it in place and compares: an equal result leaves no history, a different one puts
 * the copy on the undo stack. Between beginStroke and endStroke paint records nothing, and the
 * stroke's start level stands for all its cells.
 */
#include "app/desktop/editor/LevelEditor.h"

#include <utility>

#include "board/GridGeometry.h"

// saved_ copies level_, not the moved-from parameter. This relies on level_ being declared before
// saved_.
LevelEditor::LevelEditor(LevelSource level) : level_(std::move(level)), saved_(level_) {}

bool LevelEditor::paint(const EditorBrush& brush, int row, int col) {
    if (!IsValidPos(row, col))
        return false;
    const LevelSource before = level_;
    // Comparing whole levels catches repaints: red over a plain red bubble removes it and puts the
    // same one back, which counts as no change.
    if (!paintCell(brush, row, col) || level_ == before) {
        level_ = before;
        return false;
    }
    if (!inStroke_)
        record(before);
    return true;
}

void LevelEditor::beginStroke() {
    // A second begin must not replace the start level, or the cells painted so far could not be
    // undone.
    if (inStroke_)
        return;
    inStroke_ = true;
    strokeStart_ = level_;
    strokeMode_ = 0;
}

void LevelEditor::endStroke() {
    if (!inStroke_)
        return;
    inStroke_ = false;
    strokeMode_ = 0;
    // A stroke that ends with the level it began with leaves no undo step.
    if (level_ != strokeStart_)
        record(strokeStart_);
}

bool LevelEditor::change(const std::function<void(LevelSource&)>& edit) {
    const LevelSource before = level_;
    edit(level_);
    if (level_ == before)
        return false;
    record(before);
    return true;
}

bool LevelEditor::undo() {
    if (undo_.empty())
        return false;
    // level_ is moved out and refilled at once from the other stack, so each level is in one place
    // only.
    redo_.push_back(std::move(level_));
    level_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool LevelEditor::redo() {
    if (redo_.empty())
        return false;
    undo_.push_back(std::move(level_));
    level_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

void LevelEditor::record(const LevelSource& before) {
    undo_.push_back(before);
    // A new change starts from an older state, so the undone levels no longer follow from it.
    redo_.clear();
}

bool LevelEditor::paintCell(const EditorBrush& brush, int row, int col) {
    const LevelSource::Cell cell{row, col};
    switch (brush.kind) {
    case EditorBrush::kBubble:
        // Removing first matters when the cell belongs to a gem: the whole gem goes, not just this
        // cell. The new bubble starts without a cover.
        removeBubble(row, col);
        level_.bubbles[cell] = LevelSource::Bubble{brush.key, 0, false, "N"};
        return true;
    case EditorBrush::kGem:
        return placeGem(brush.gemColour, row, col);
    case EditorBrush::kCover: {
        // Checked before the stroke's mode is decided, so a stroke that begins on an empty cell
        // takes its direction from the first bubble it meets.
        auto bubble = level_.bubbles.find(cell);
        if (bubble == level_.bubbles.end())
            return false;  // a cover needs a bubble to sit on
        if (strokeMode_ == 0)
            strokeMode_ = bubble->second.cover == brush.key ? -1 : 1;
        bubble->second.cover = strokeMode_ > 0 ? brush.key : "N";
        return true;
    }
    case EditorBrush::kPiece: {
        const bool has = level_.pieces.count(cell) > 0;
        if (strokeMode_ == 0)
            strokeMode_ = has ? -1 : 1;
        if (strokeMode_ > 0)
            level_.pieces[cell] = brush.key;
        else
            level_.pieces.erase(cell);
        return true;
    }
    case EditorBrush::kEraser:
        removeBubble(row, col);
        level_.pieces.erase(cell);
        return true;
    }
    return false;
}

bool LevelEditor::placeGem(int colour, int row, int col) {
    if (colour < 1 || colour > 8)
        return false;
    const auto parts = LevelSource::gemPartCells(row, col);
    // All parts are checked before anything is removed, so a gem refused at the edge disturbs
    // nothing.
    for (const LevelSource::Cell& part : parts)
        if (!IsValidPos(part.first, part.second))
            return false;
    removeBubble(row, col);
    // Any other gem that reaches into one of these cells is taken off whole, so that gems never
    // share cells.
    for (const LevelSource::Cell& part : parts)
        removeBubble(part.first, part.second);
    // Only the centre carries the colour. Parts have colour 0 and the part flag, by which
    // removeBubble tells the two apart.
    level_.bubbles[{row, col}] = LevelSource::Bubble{"gem", colour, false, "N"};
    for (const LevelSource::Cell& part : parts)
        level_.bubbles[part] = LevelSource::Bubble{"gem", 0, true, "N"};
    return true;
}

void LevelEditor::removeBubble(int row, int col) {
    auto found = level_.bubbles.find({row, col});
    if (found == level_.bubbles.end())
        return;
    if (found->second.key != "gem") {
        level_.bubbles.erase(found);
        return;
    }
    // The centre of this gem: the cell itself, or a centre beside a part.
    LevelSource::Cell centre{row, col};
    // A part does not store where its centre is, so the cells around it are searched for a gem
    // bubble without the part flag.
    if (found->second.gemPart) {
        bool foundCentre = false;
        for (const LevelSource::Cell& around : LevelSource::gemPartCells(row, col)) {
            auto b = level_.bubbles.find(around);
            if (b != level_.bubbles.end() && b->second.key == "gem" && !b->second.gemPart) {
                centre = around;
                foundCentre = true;
                break;
            }
        }
        // A part with no centre beside it is removed alone.
        if (!foundCentre) {
            level_.bubbles.erase(found);
            return;
        }
    }
    for (const LevelSource::Cell& part : LevelSource::gemPartCells(centre.first, centre.second)) {
        // The flag check spares ordinary bubbles and the centres of other gems that lie around
        // this centre.
        auto b = level_.bubbles.find(part);
        if (b != level_.bubbles.end() && b->second.gemPart)
            level_.bubbles.erase(b);
    }
    // Erased by key, since found may point to a part that the loop has already erased.
    level_.bubbles.erase(centre);
}
