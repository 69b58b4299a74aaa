// The level linter finds each problem of a small level in the field and cell where it lies, and
// passes every shipped level.
#include "core/LevelLinter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/GameLifetimes.h"
#include "data/LevelFileVersion.h"
#include "engine/storage/FileUtils.h"

namespace {

// Fills just the three fields the cases depend on; the rest of the row keeps its defaults.
BUBBLE_DATA kind(const std::string& key, const std::string& armature, BubbleFunction function) {
    BUBBLE_DATA row;
    row.key = key;
    row.armName = armature;
    row.funcType = function;
    return row;
}

PIECE_DATA piece(const std::string& key) {
    PIECE_DATA row;
    row.key = key;
    return row;
}

// The smallest tables that cover the cases. "violet", "ice" and "moon" are absent on purpose, so a
// level that names one of them must be reported.
LevelLintTables fixtureTables() {
    LevelLintTables tables;
    // "crimson" looks like red: it counts towards a goal of red bubbles.
    tables.bubbles = {kind("red", "vfx_hong", kFunctionNormal),
                      kind("blue", "vfx_lan", kFunctionNormal),
                      kind("crimson", "vfx_hong", kFunctionNormal),
                      kind("cat", "vfx_cat", kFunctionOtherSpecial),
                      kind("gem", "vfx_gem_%d", kFunctionGem),
                      kind("gemgoal", "vfx_gemgoal", kFunctionNormal)};
    // "cloud" is the only cover. The clean level also uses "N", which stands for no cover and
    // needs no row here.
    tables.covers = {piece("cloud")};
    tables.pieces = {piece("star")};
    // "blue" is a known bubble kind but is left out of this list, which is what turns a goal of
    // blue bubbles into a warning rather than an error.
    tables.goalPictures = {"red", "cat", "star", "gemgoal"};
    return tables;
}

// A small level that lints clean; each case replaces one of its parts.
const std::map<std::string, std::string> kCleanLevel = {
    {"ObjChance", R"([{"Key": "red", "P": 50}, {"Key": "blue", "P": 50}])"},
    {"bubble", R"([{"key": "red", "x": 0, "y": 0, "F": "N"}, {"key": "blue", "x": 0, "y": 1, "F": "N"},
                  {"key": "red", "x": 1, "y": 0, "F": "cloud"}, {"key": "cat", "x": 2, "y": 0, "F": "N"},
                  {"key": "gem", "x": 1, "y": 3, "I": 0, "C": 2},
                  {"key": "gem", "x": 1, "y": 2, "I": 1, "C": 2}, {"key": "gem", "x": 1, "y": 4, "I": 2, "C": 2},
                  {"key": "gem", "x": 0, "y": 3, "I": 3, "C": 2}, {"key": "gem", "x": 0, "y": 4, "I": 4, "C": 2},
                  {"key": "gem", "x": 2, "y": 3, "I": 5, "C": 2}, {"key": "gem", "x": 2, "y": 4, "I": 6, "C": 2}])"},
    {"tile", R"([{"key": "star", "x": 1, "y": 0, "T": 0}])"},
    {"Star", R"({"star1": 100, "star2": 200, "star3": 300})"},
    {"LevelType", R"({"Type": 1, "Number": 2, "Key": "red"})"},
    {"BallNumber", "20"},
};

// Builds the JSON text of the clean level with some parts replaced whole. The new text is pasted
// in raw, so it must itself be valid JSON, and a name the clean level lacks is added as a further
// part. An empty text removes the part; to keep a part but empty it, pass "[]" instead.
std::string levelWith(const std::map<std::string, std::string>& changes) {
    // A copy, so no case sees the changes of another.
    std::map<std::string, std::string> parts = kCleanLevel;
    for (const auto& change : changes) {
        if (change.second.empty())
            parts.erase(change.first);
        else
            parts[change.first] = change.second;
    }
    std::string json = "{";
    // The text is one character long, just the brace, only before the first part, so every later
    // part gets a comma in front and the first does not. The map sorts by name, which puts
    // "BallNumber" first and "tile" last.
    for (const auto& part : parts)
        json += (json.size() > 1 ? ", \"" : "\"") + part.first + "\": " + part.second;
    return json + "}";
}

// Puts each finding on a line of its own. No findings give "", so comparing with "" prints the
// messages themselves when a level is not clean.
std::string joined(const std::vector<LevelFinding>& findings) {
    std::string text;
    for (const LevelFinding& finding : findings)
        text += finding.line() + "\n";
    return text;
}

}  // namespace

// The base of all cases below: were this level to have a finding of its own, their counts would be
// off. Its gem lies at row 1, column 3 with its six parts, "I" 1 to 6, on the six cells around it:
// two beside it in row 1 and two each in rows 0 and 2.
TEST(LevelLinterTest, TheFixtureLevelIsClean) {
    EXPECT_EQ(joined(LevelLinter(fixtureTables()).lint("Level_1.json", levelWith({}))), "");
}

// Each case breaks one part of the clean level and expects an exact number of findings, so a check
// that fires where it should not fails as well as one that stays silent.
TEST(LevelLinterTest, FindsEachProblemWhereItLies) {
    struct Case {
        std::map<std::string, std::string> changes;  // "" takes the part out
        std::string finding;                         // a part of the first line expected
        bool error;
        size_t count = 1;  // more when the problem hides what the other checks look at
    };
    // Three bubbles, entries 0 to 2, so the one a case appends is always bubble[3]. They hold what
    // the other checks need: red and blue for the ready kinds, and a bubble over the star piece at
    // row 1, column 0. In an entry "x" is the row and "y" the column. A bubble at row 1, column 1
    // hangs by its neighbour at row 1, column 0, while one at row 3, column 4 touches nothing.
    const std::string hanging = R"({"key": "red", "x": 0, "y": 0}, {"key": "blue", "x": 0, "y": 1}, )"
                                R"({"key": "red", "x": 1, "y": 0})";
    // Goal type 0 counts lower pieces, 1 bubbles and 2 gems, where a gem with its six parts counts
    // once: seven "gem" entries make "the level has 1". A red goal can also be met by ready
    // bubbles, so it stays valid when the board is short of red. Without a bubble array there are
    // four findings: the array itself, the uncovered star, and red and blue missing from the
    // board. Star thresholds must rise strictly, so 100, 100, 300 fails.
    const std::vector<Case> cases = {
        {{{"bubble", "[" + hanging + R"(, {"key": "red", "x": 1, "y": 10}])"}},
         "bubble[3] (row 1, col 10): the cell is outside the grid",
         true},
        {{{"bubble", "[" + hanging + R"(, {"key": "red", "x": 200, "y": 0}])"}},
         "bubble[3] (row 200, col 0): the cell is outside the grid",
         true},
        {{{"bubble", "[" + hanging + R"(, {"key": "blue", "x": 1, "y": 0}])"}},
         "bubble[3] (row 1, col 0): a second bubble on the cell",
         true},
        {{{"bubble", "[" + hanging + R"(, {"key": "violet", "x": 1, "y": 1}])"}},
         "bubble[3] (row 1, col 1): kind \"violet\" is not in the bubble table",
         true},
        {{{"bubble", "[" + hanging + R"(, {"key": "red", "x": 1, "y": 1, "F": "ice"}])"}},
         "bubble[3] (row 1, col 1): cover \"ice\" is not in the upper-piece table",
         true},
        {{{"bubble", "[" + hanging + R"(, {"key": "red", "x": 3, "y": 4}])"}},
         "bubble[3] (row 3, col 4): the bubble does not hang from row 0",
         true},
        // A gem of no colour has no parts of its colour either.
        {{{"bubble", "[" + hanging + R"(, {"key": "gem", "x": 1, "y": 1, "I": 0, "C": 9}])"}},
         "bubble[3] (row 1, col 1): gem colour \"C\" 9 is not 1 to 8",
         true,
         2},
        {{{"bubble", "[" + hanging + R"(, {"key": "gem", "x": 1, "y": 1, "I": 0, "C": 2}, )" +
                         R"({"key": "gem", "x": 1, "y": 2, "I": 1, "C": 3}])"}},
         "bubble[3] (row 1, col 1): the gem has 0 of its 6 parts",
         true},
        {{{"bubble", "[" + hanging + R"(, {"key": "red", "x": "1", "y": 1}])"}},
         "bubble[3]: an entry needs",
         true},
        // Without bubbles the piece is uncovered and the ready kinds are on no board.
        {{{"bubble", R"({"key": "red"})"}}, "bubble: not an array", true, 4},
        {{{"tile", R"([{"key": "star", "x": 1, "y": 0}, {"key": "star", "x": 1, "y": 0}])"}},
         "tile[1] (row 1, col 0): a second lower piece on the cell",
         true},
        {{{"tile", R"([{"key": "moon", "x": 1, "y": 0}])"}},
         "tile[0] (row 1, col 0): lower piece \"moon\" is not in the lower-piece table",
         true},
        {{{"tile", R"([{"key": "star", "x": 0, "y": 11}])"}},
         "tile[0] (row 0, col 11): the cell is outside",
         true},
        {{{"tile", R"([{"key": "star", "x": 5, "y": 5}])"}},
         "tile[0] (row 5, col 5): no bubble lies over",
         false},
        {{{"ObjChance", R"([{"Key": "red"}, {"Key": "violet"}])"}},
         "ObjChance[1]: kind \"violet\" is not in the bubble table",
         true},
        {{{"ObjChance", R"([{"Key": "red"}, {"Key": "crimson"}])"}},
         "ObjChance[1]: kind \"crimson\" is not on the board",
         true},
        {{{"ObjChance", "[]"}}, "ObjChance: no kind for the ready bubbles", true},
        {{{"ObjChance", ""}}, "ObjChance: missing", true},
        {{{"LevelType", R"({"Type": 3, "Number": 1, "Key": "red"})"}},
         "LevelType.Type: 3 is not a goal type",
         true},
        {{{"LevelType", R"({"Type": 1, "Number": 0, "Key": "red"})"}},
         "LevelType.Number: 0: the goal needs",
         true},
        {{{"LevelType", R"({"Type": 1, "Number": 2, "Key": "violet"})"}},
         "LevelType.Key: kind \"violet\" is not in the bubble table",
         true},
        // Two cats on the board at most, and no ready bubble is a cat.
        {{{"LevelType", R"({"Type": 1, "Number": 2, "Key": "cat"})"}},
         "LevelType.Number: the goal needs 2 bubbles \"cat\", the level has 1 and no ready bubble",
         true},
        {{{"LevelType", R"({"Type": 2, "Number": 2, "Key": "gemgoal"})"}},
         "LevelType.Number: the goal needs 2 gems, the level has 1",
         true},
        {{{"LevelType", R"({"Type": 0, "Number": 2, "Key": "star"})"}},
         "LevelType.Number: the goal needs 2 lower pieces \"star\", the level has 1",
         true},
        {{{"LevelType", R"({"Type": 0, "Number": 1, "Key": "moon"})"}},
         "LevelType.Key: lower piece \"moon\" is not in the lower-piece table",
         true},
        {{{"LevelType", R"({"Type": 1, "Key": "red"})"}}, "LevelType: needs", true},
        {{{"LevelType", R"({"Type": 1, "Number": 1, "Key": "blue"})"}},
         "LevelType.Key: \"blue\" has no \"goalmaps\" record",
         false},
        {{{"BallNumber", "0"}}, "BallNumber: 0: the level needs at least one shot", true},
        {{{"BallNumber", ""}}, "BallNumber: missing", true},
        {{{"Star", R"({"star1": 100, "star2": 100, "star3": 300})"}},
         "Star: the thresholds 100, 100, 300 do not",
         true},
        {{{"Star", R"({"star1": 300, "star2": 200, "star3": 100})"}},
         "Star: the thresholds 300, 200, 100 do not",
         true},
        {{{"Star", R"({"star1": 0, "star2": 200, "star3": 300})"}}, "Star.star1: 0: a score of 0", true},
        {{{"Star", R"({"star1": 100})"}}, "Star: needs", true},
    };
    // One linter serves all cases; lint works on a const object and gets the level as text, with
    // no file read for it here.
    const LevelLinter linter(fixtureTables());
    for (const Case& c : cases) {
        const std::string level = levelWith(c.changes);
        const std::vector<LevelFinding> findings = linter.lint("Level_4.json", level);
        const std::string text = joined(findings);
        // Stops the test on a wrong count, as the next line reads the first finding and needs at
        // least one. The level's text is printed, since the cases have no names.
        ASSERT_EQ(findings.size(), c.count) << level << "\n" << text;
        // Where a case expects several findings, this checks only the first, which must be the
        // broken part and not what follows from it.
        EXPECT_EQ(findings[0].error, c.error) << text;
        // Looks for the severity, the file name and the start of the message as one run of text,
        // such as "error: Level_4.json: BallNumber: missing". What comes after the expected part
        // is free to change.
        EXPECT_NE(text.find(std::string(c.error ? "error: " : "warning: ") + "Level_4.json: " + c.finding),
                  std::string::npos)
            << level << "\n"
            << text;
        // In the two warning cases the list is not empty and hasError must still be false, so it
        // cannot merely test for findings.
        EXPECT_EQ(LevelLinter::hasError(findings), c.error);
    }
}

// When the root is unusable the linter reports that alone, and does not go on to list every part
// as missing.
TEST(LevelLinterTest, AFileThatIsNoJsonObjectIsOneError) {
    // Nested a million deep, it must not overflow the stack either.
    const std::string deep = "{\"bubble\": " + std::string(1000000, '[');
    // The elements of a braced list in a range-for must share one type, hence the explicit
    // strings.
    for (const std::string& text : {std::string(), std::string("[1, 2]"), std::string("{\"bubble\": ["),
                                    std::string("null"), deep}) {
        const std::vector<LevelFinding> findings = LevelLinter(fixtureTables()).lint("Level_9.json", text);
        // Only the first 20 characters are printed, which keeps the million brackets out of a
        // failure message.
        ASSERT_EQ(findings.size(), 1u) << text.substr(0, 20);
        EXPECT_EQ(findings[0].line(), "error: Level_9.json: (file): not a JSON object");
    }
}

// Runs the linter over the game's real tables and levels instead of the fixture.
TEST(LevelLinterTest, NoShippedLevelHasAnError) {
    // Done before the shipped tables are read and again at the end, so that game data loaded under
    // one set of search paths is not carried over to the other.
    GameLifetimes::destroyAll();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The file service is shared with the other tests, so its search paths are kept here and put
    // back at the end.
    const std::vector<std::string> paths = files->getSearchPaths();
    // Must come before the tables and the levels are read, as both are to come from this folder.
    files->setSearchPaths({BUBBLE_SOURCE_DIR "/Resources/"});
    const LevelLinter linter(LevelLintTables::shipped());
    int levels = 0;
    std::string text;
    // Levels are numbered from 1, and the first number without a readable file ends the loop, so a
    // gap in the numbering would hide the levels after it.
    for (int level = 1; files->getFileData(LevelFileVersion::fileName(level), "rb", text); ++level) {
        // Warnings (a star piece on an empty cell, free from the start) may ship; errors may not.
        std::vector<LevelFinding> errors;
        for (const LevelFinding& finding : linter.lint(LevelFileVersion::fileName(level), text)) {
            if (finding.error)
                errors.push_back(finding);
        }
        // An EXPECT, so one bad level does not keep the rest from being checked; the joined lines
        // name the file.
        EXPECT_EQ(joined(errors), "");
        ++levels;
    }
    // Without this the test would pass on a wrong folder, where the loop ends at once with 0
    // levels.
    EXPECT_GE(levels, 12);
    GameLifetimes::destroyAll();
    files->setSearchPaths(paths);
}
