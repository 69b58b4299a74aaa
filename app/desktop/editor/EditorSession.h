#pragma once

#include <string>
#include <vector>

#include "app/desktop/editor/BotMeasure.h"
#include "app/desktop/editor/EditorFields.h"
#include "app/desktop/editor/EditorPalette.h"
#include "app/desktop/editor/LevelEditor.h"
#include "core/LevelLinter.h"

// One level open in the desktop program's level editor (`bubble --edit N`): the level with its
// undo history, the chosen brush and field, the view, the last save's linter findings, and the
// files it reads and writes. It outlives the editor's scenes, so a play-test returns to the level
// exactly as it was left.
//
// The level being edited is played from a working copy of its level file in a folder of its own
// that stands first on the game's search paths; saving writes the source in assets-src/levels/
// and the level file in Resources/EmigratedLeve/.
class EditorSession {
public:
    // Opens level `level` from its source (a new, empty level when there is none). `sourceDir`
    // holds the level sources, `levelDir` the level files; `workDir` is the working folder.
    EditorSession(int level, std::string sourceDir, std::string levelDir, std::string workDir);

    // The session of the running editor, or null.
    static EditorSession* current();
    static void setCurrent(EditorSession* session);

    int levelNumber() const { return level_; }
    LevelEditor& editor() { return editor_; }
    const std::vector<EditorPaletteEntry>& palette() const { return palette_; }
    const std::vector<EditorField>& fields() const { return fields_; }

    int brushIndex() const { return brush_; }
    void chooseBrush(int index);
    const EditorBrush& brush() const { return palette_[brush_].brush; }
    int fieldIndex() const { return field_; }
    void chooseField(int index);
    // Steps the chosen field; false when nothing changed.
    bool stepField(int direction, bool big);

    // Where the view stands: how far the board is lifted to show its lower rows (design units).
    float viewShift = 0;
    // The keyboard's cell cursor.
    int cursorRow = 0;
    int cursorCol = 0;

    // Writes the working copy of the level file; false (with `message`) when the level cannot
    // make one.
    bool writeWorkingFile(std::string& message);
    // Writes the source and the level file, then lints the level file; `message` says what
    // happened in one line.
    bool save(std::string& message);
    // Writes the level as it stands beside its source ("Level_<n>.txt.unsaved", one log line
    // naming it), for changes that were never saved when the editor closed.
    void keepUnsaved();
    // Lints the level as it stands (without saving).
    void lint();
    const std::vector<LevelFinding>& findings() const { return findings_; }
    // The cell a finding names, or false when it names none.
    static bool findingCell(const LevelFinding& finding, int& row, int& col);

    // The bot's measurement of the level as it stands (seeds 1..seeds at every skill, in the
    // background); false when the working copy cannot be written.
    bool measure(int seeds, std::string& message);
    BotMeasure& measurement() { return measure_; }
    // Takes the measurement's suggested star thresholds (one undo step); false without any.
    bool takeSuggestedStars();

    std::string sourcePath() const;
    std::string levelFilePath() const;
    const std::string& workDir() const { return workDir_; }

private:
    void loadSource();

    int level_;
    std::string sourceDir_;
    std::string levelDir_;
    std::string workDir_;
    LevelEditor editor_;
    std::vector<EditorPaletteEntry> palette_;
    std::vector<EditorField> fields_;
    int brush_ = 0;
    int field_ = 0;
    std::vector<LevelFinding> findings_;
    LevelLinter linter_;  // over the tables as loaded when the session opened
    BotMeasure measure_;
};
