/*
 * Drives the level editor through painting, erasing, drags, field changes and undo, and checks the
 * outcome mostly as cell tokens such as "r" or "r~". Each test builds its own editor from the same
 * small level, so nothing carries over between tests. Painting and field changes report whether
 * they altered the level, and a call that alters nothing must leave no undo step. Cells are
 * addressed by row, then column, both counted from 0.
 */
#include "app/desktop/editor/LevelEditor.h"

#include <gtest/gtest.h>

namespace {

// Row 0 holds red, red, blue in columns 0 to 2; the other cells are empty. The parse is checked
// with EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one.
LevelSource smallLevel() {
    LevelSource level;
    std::string error;
    EXPECT_TRUE(LevelSource::parse("shots 10\ngoal pop red 2\nstars 1 2 3\nchance red 100\nboard\n"
                                   "r   r   b   .   .   .   .   .   .   .   .\n",
                                   level, error))
        << error;
    return level;
}

}  // namespace

TEST(LevelEditorTest, PlacesErasesUndoesAndRedoes) {
    LevelEditor editor(smallLevel());
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(editor.paint(EditorBrush::bubble("yellow"), 1, 3));
    EXPECT_EQ(editor.level().tokenAt(1, 3), "y");
    EXPECT_TRUE(editor.paint(EditorBrush::eraser(), 0, 0));
    EXPECT_EQ(editor.level().tokenAt(0, 0), ".");
    EXPECT_TRUE(editor.isModified());

    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(editor.level().tokenAt(0, 0), "r");
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(editor.level().tokenAt(1, 3), ".");
    // Two changes were made, so a third undo has nothing to take back. The level is again what it
    // was at the start and counts as unmodified, even though both changes can still be redone.
    EXPECT_FALSE(editor.undo());
    EXPECT_FALSE(editor.isModified());

    // Only the first undone change comes back here. The erasing is still waiting to be redone,
    // which gives the next paint something to drop.
    EXPECT_TRUE(editor.redo());
    EXPECT_EQ(editor.level().tokenAt(1, 3), "y");
    // A new change drops what could be redone.
    EXPECT_TRUE(editor.paint(EditorBrush::bubble("red"), 2, 0));
    EXPECT_FALSE(editor.canRedo());
}

TEST(LevelEditorTest, RefusesCellsOutsideTheGridAndChangesThatChangeNothing) {
    LevelEditor editor(smallLevel());
    EXPECT_FALSE(editor.paint(EditorBrush::bubble("red"), 1, 10));   // odd rows have ten cells
    EXPECT_FALSE(editor.paint(EditorBrush::bubble("red"), -1, 0));
    EXPECT_FALSE(editor.paint(EditorBrush::bubble("red"), 200, 0));
    EXPECT_FALSE(editor.paint(EditorBrush::bubble("red"), 0, 0));    // already red
    EXPECT_FALSE(editor.paint(EditorBrush::eraser(), 5, 5));         // nothing there
    EXPECT_FALSE(editor.paint(EditorBrush::cover("cloud"), 5, 5));   // a cloud needs a bubble
    // None of the refused paints above may leave an empty step in the history.
    EXPECT_FALSE(editor.canUndo());
}

TEST(LevelEditorTest, AGemGoesOnAndOffWhole) {
    LevelEditor editor(smallLevel());
    EXPECT_FALSE(editor.paint(EditorBrush::gem(3), 0, 5));  // its upper parts would be above row 0
    EXPECT_FALSE(editor.paint(EditorBrush::gem(3), 3, 0));  // its left part would be off the board
    ASSERT_TRUE(editor.paint(EditorBrush::gem(3), 3, 4));
    EXPECT_EQ(editor.level().tokenAt(3, 4), "G3");
    for (const auto& part : LevelSource::gemPartCells(3, 4))
        EXPECT_EQ(editor.level().tokenAt(part.first, part.second), "gp");
    std::string error;
    EXPECT_NE(editor.level().toLevelFile(error), "") << error;

    // Erasing one part takes the whole gem.
    ASSERT_TRUE(editor.paint(EditorBrush::eraser(), 4, 4));
    // Compared with a fresh level, so a centre or part left behind in the list would show as a
    // larger count.
    EXPECT_EQ(editor.level().bubbles.size(), smallLevel().bubbles.size());
    // A bubble painted over a part also takes the whole gem, so no part is left without a centre.
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.paint(EditorBrush::bubble("red"), 2, 4));
    EXPECT_EQ(editor.level().tokenAt(3, 4), ".");
    EXPECT_EQ(editor.level().tokenAt(2, 4), "r");
    EXPECT_EQ(editor.level().tokenAt(3, 5), ".");
    EXPECT_NE(editor.level().toLevelFile(error), "") << error;
}

TEST(LevelEditorTest, ADragIsOneStepAndItsFirstCellDecidesAddOrTakeAway) {
    LevelEditor editor(smallLevel());
    editor.beginStroke();
    EXPECT_TRUE(editor.paint(EditorBrush::cover("cloud"), 0, 0));
    EXPECT_TRUE(editor.paint(EditorBrush::cover("cloud"), 0, 1));
    EXPECT_TRUE(editor.paint(EditorBrush::piece("star"), 0, 2));
    editor.endStroke();
    EXPECT_EQ(editor.level().tokenAt(0, 0), "r~");
    EXPECT_EQ(editor.level().tokenAt(0, 1), "r~");

    // A stroke that starts on a clouded bubble takes clouds away, also where it then passes.
    editor.beginStroke();
    EXPECT_TRUE(editor.paint(EditorBrush::cover("cloud"), 0, 0));
    EXPECT_TRUE(editor.paint(EditorBrush::cover("cloud"), 0, 1));
    // The second pass over the same cell finds the cloud already gone. The stroke keeps taking
    // away, so it must not put the cloud back.
    EXPECT_FALSE(editor.paint(EditorBrush::cover("cloud"), 0, 1));
    editor.endStroke();
    EXPECT_EQ(editor.level().tokenAt(0, 0), "r");
    EXPECT_EQ(editor.level().tokenAt(0, 1), "r");

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.level().tokenAt(0, 1), "r~");
    // This undo takes back the whole first stroke, both clouds and the star. If each cell were a
    // step of its own, the second undo would only reach (0, 0) of the later stroke and leave "r~"
    // there.
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.level().tokenAt(0, 0), "r");
    EXPECT_EQ(editor.level().tokenAt(0, 2), "b");
}

TEST(LevelEditorTest, FieldChangesAreUndoneLikeCells) {
    LevelEditor editor(smallLevel());
    EXPECT_TRUE(editor.change([](LevelSource& level) { level.shots = 25; }));
    EXPECT_FALSE(editor.change([](LevelSource& level) { level.shots = 25; }));
    EXPECT_EQ(editor.level().shots, 25);
    editor.markSaved();
    EXPECT_FALSE(editor.isModified());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.level().shots, 10);
    // Undoing past the saved state counts as a modification: 25 shots were saved, the level now
    // has 10.
    EXPECT_TRUE(editor.isModified());
}
