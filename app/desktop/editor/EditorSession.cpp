/*
 * Keeps one level's editing state and moves it between memory and disk. Every change goes through
 * the LevelEditor, while saving, linting and measuring each turn its current level into JSON first
 * and stop with a message or a finding when that fails. Play-tests and bot runs read the working
 * copy, so they see unsaved changes without touching the source tree.
 */
#include "app/desktop/editor/EditorSession.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"

namespace {

// Not owned: whoever sets it must clear it before the session is destroyed.
EditorSession* g_current = nullptr;

// False means the file could not be opened. An empty file succeeds with empty text and is left to
// the parser.
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// Writes through a temporary file and a rename, so that a failed write never leaves half a file.
bool writeText(const std::string& path, const std::string& text) {
    // The temporary file lies beside its target, so the rename stays within one file system and
    // can replace the old file in one step.
    const std::string partial = path + ".partial";
    {
        // The inner block closes the stream before the rename, and the flush brings out a write
        // error, such as a full disk, while the old file is still whole.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text) || !out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

LevelSource newLevel(int level) {
    LevelSource source;
    source.comments = {"# Level " + std::to_string(level) + ": a new level"};
    source.shots = 20;
    source.goalType = LevelSource::kPop;
    source.goalKey = "red";
    source.goalCount = 10;
    source.stars = {1000, 2000, 3000};
    source.chance = {{"red", 50}, {"blue", 50}};
    return source;
}

}  // namespace

EditorSession* EditorSession::current() {
    return g_current;
}

void EditorSession::setCurrent(EditorSession* session) {
    g_current = session;
}

// The palette is read first because the colours and goal keys are taken from it, and the fields
// are built from those.
EditorSession::EditorSession(int level, std::string sourceDir, std::string levelDir, std::string workDir)
    : level_(level),
      sourceDir_(std::move(sourceDir)),
      levelDir_(std::move(levelDir)),
      workDir_(std::move(workDir)),
      linter_(LevelLintTables::shipped()) {
    palette_ = EditorPalette::fromTables();
    std::vector<std::string> colours;
    // One list for each goal type. The field closures index it by type without checking its size,
    // so all three must exist even when empty.
    std::vector<std::vector<std::string>> goalKeys(3);
    for (const EditorPaletteEntry& entry : palette_) {
        if (entry.brush.kind == EditorBrush::kBubble) {
            goalKeys[LevelSource::kPop].push_back(entry.brush.key);
            const char token = LevelSource::tokenOfKind(entry.brush.key);
            // The range test also drops a kind without a token, for which the token is zero.
            if (token >= 'a' && token <= 'z')
                colours.push_back(entry.brush.key);  // the colours: lower-case tokens
        } else if (entry.brush.kind == EditorBrush::kPiece) {
            goalKeys[LevelSource::kPieces].push_back(entry.brush.key);
        }
    }
    goalKeys[LevelSource::kGems].push_back("gemgoal");
    fields_ = EditorFields::make(colours, goalKeys);
    loadSource();
}

void EditorSession::loadSource() {
    std::string text, error;
    LevelSource source;
    if (!readText(sourcePath(), text)) {
        engine::log("editor: %s does not exist; a new level", sourcePath().c_str());
        source = newLevel(level_);
    } else if (!LevelSource::parse(text, source, error)) {
        engine::log("editor: %s cannot be read (%s); a new level in its place (saving overwrites it)",
                    sourcePath().c_str(), error.c_str());
        source = newLevel(level_);
    }
    // A new LevelEditor has no history and takes its level as the saved one, so even a level made
    // up here counts as unmodified until the first change.
    editor_ = LevelEditor(source);
}

void EditorSession::chooseBrush(int index) {
    const int count = static_cast<int>(palette_.size());
    // Wraps in both directions: with 12 brushes, index -1 gives (-1 + 12) % 12 = 11 and index 12
    // gives 0.
    brush_ = ((index % count) + count) % count;
}

void EditorSession::chooseField(int index) {
    const int count = static_cast<int>(fields_.size());
    field_ = ((index % count) + count) % count;
}

bool EditorSession::stepField(int direction, bool big) {
    const EditorField& field = fields_[field_];
    // Going through change makes the step undoable, and a step that is stopped at zero returns
    // false without leaving an undo step.
    return editor_.change([&](LevelSource& level) { field.step(level, direction, big); });
}

std::string EditorSession::sourcePath() const {
    return sourceDir_ + "/Level_" + std::to_string(level_) + ".txt";
}

std::string EditorSession::levelFilePath() const {
    return levelDir_ + "/Level_" + std::to_string(level_) + ".json";
}

bool EditorSession::writeWorkingFile(std::string& message) {
    std::string error;
    const std::string json = editor_.level().toLevelFile(error);
    // Empty text is how toLevelFile reports a level it cannot write; the reason is then in error.
    if (json.empty()) {
        message = error;
        return false;
    }
    // The folder and file names repeat those of the shipped level, so that the same relative path
    // finds this copy first.
    const std::string folder = workDir_ + "/EmigratedLeve";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!writeText(folder + "/" + fileName(levelFilePath()), json)) {
        message = "the working copy in " + folder + " cannot be written";
        return false;
    }
    return true;
}

bool EditorSession::save(std::string& message) {
    std::string error;
    // Converted before either file is opened, so a level that cannot be written leaves both files
    // as they were.
    const std::string json = editor_.level().toLevelFile(error);
    if (json.empty()) {
        message = "not saved: " + error;
        return false;
    }
    if (!writeText(sourcePath(), editor_.level().write()) || !writeText(levelFilePath(), json)) {
        message = "not saved: " + sourcePath() + " or " + levelFilePath() + " cannot be written";
        return false;
    }
    // Reached only after both writes, so a failed save leaves the level marked as changed.
    editor_.markSaved();
    lint();
    int errors = 0;
    for (const LevelFinding& finding : findings_)
        errors += finding.error ? 1 : 0;
    // Whatever is not an error counts as a warning: five findings with two errors read "2 errors,
    // 3 warnings".
    message = "saved " + fileName(sourcePath()) + " and " + fileName(levelFilePath()) + ": " +
              std::to_string(errors) + " errors, " + std::to_string(findings_.size() - errors) + " warnings";
    return true;
}

// Writes the source form only. That needs no conversion to a level file, so a half-built level can
// be kept too.
void EditorSession::keepUnsaved() {
    const std::string path = sourcePath() + ".unsaved";
    if (writeText(path, editor_.level().write()))
        engine::log("editor: level %d had unsaved changes; they are kept in %s", level_, path.c_str());
    else
        engine::log("editor: level %d had unsaved changes, and %s cannot be written", level_, path.c_str());
}

void EditorSession::lint() {
    std::string error;
    const std::string json = editor_.level().toLevelFile(error);
    findings_.clear();
    if (json.empty()) {
        // The converter's reason becomes the only finding. If its text names a cell, findingCell
        // can still locate it.
        LevelFinding finding;
        finding.level = fileName(levelFilePath());
        finding.field = "board";
        finding.message = error;
        findings_.push_back(finding);
        return;
    }
    findings_ = linter_.lint(fileName(levelFilePath()), json);
}

bool EditorSession::measure(int seeds, std::string& message) {
    if (!writeWorkingFile(message))
        return false;
    // The runs are this same program, reading the working copy before the shipped level.
    char program[4096];
    // readlink adds no terminating zero, so one byte is left free for the one written below.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) {
        message = "the program's own path is unknown; no measurement";
        return false;
    }
    program[length] = '\0';
    const unsigned cores = std::thread::hardware_concurrency();
    // Half the cores, within 1 to 6: 8 cores give 4 and 32 give 6. hardware_concurrency may return
    // 0 when the number is unknown, which gives 1.
    measure_.start(program, level_, seeds, workDir_, static_cast<int>(std::clamp(cores / 2, 1u, 6u)));
    message = "measuring: " + std::to_string(measure_.total()) + " bot runs";
    return true;
}

bool EditorSession::takeSuggestedStars() {
    std::array<int, 3> stars{};
    // Without a suggestion the level is left alone and no undo step is made.
    if (!BotMeasure::suggestStars(BotMeasure::summarise(measure_.runs()), stars))
        return false;
    return editor_.change([&](LevelSource& level) { level.stars = stars; });
}

bool EditorSession::findingCell(const LevelFinding& finding, int& row, int& col) {
    // Accepts "row 3, col 5" as well as "row 3, column 5" and takes the first match. The numbers
    // are not checked against the grid, so the caller has to do that. The pattern is static so
    // that it is compiled only once.
    static const std::regex cell(R"(row (\d+), col(?:umn)? (\d+))");
    std::smatch match;
    const std::string text = finding.field + " " + finding.message;
    if (!std::regex_search(text, match, cell))
        return false;
    row = std::stoi(match[1].str());
    col = std::stoi(match[2].str());
    return true;
}
