/*
 * Checks how level sources are parsed, written back and turned into level files. The shipped
 * sources are read from the source tree and their output is compared byte for byte with the
 * shipped files; the other tests use short texts of their own. Parsing reports failure by its
 * return value, making a level file by an empty string, and both explain it in the error text.
 */
#include "app/desktop/editor/LevelSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps line ends as they are on disk, so the comparison with generated text is exact
// on Windows too. A path that cannot be opened gives an empty string, not an exception.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<int> shippedSourceNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(BUBBLE_SOURCE_DIR "/assets-src/levels")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for the prefix only. The number starts after the six
        // characters of "Level_", and stoi stops at the dot: "Level_12.txt" gives 12. The paths
        // are later rebuilt from that number, so file names must carry no leading zeros.
        if (name.rfind("Level_", 0) == 0 && entry.path().extension() == ".txt")
            numbers.push_back(std::stoi(name.substr(6)));
    }
    return numbers;
}

std::string sourcePath(int n) {
    return BUBBLE_SOURCE_DIR "/assets-src/levels/Level_" + std::to_string(n) + ".txt";
}

std::string levelFilePath(int n) {
    return BUBBLE_SOURCE_DIR "/Resources/EmigratedLeve/Level_" + std::to_string(n) + ".json";
}

}  // namespace

// Every shipped source reads, writes back as it stands, and makes exactly the level file that
// ships beside it: the editor and tools/levels.py agree on every level.
TEST(LevelSourceTest, ShippedSourcesRoundTripToTheirLevelFiles) {
    const std::vector<int> numbers = shippedSourceNumbers();
    // Without this, a folder with no matching sources would let the loop run zero times and the
    // test pass.
    ASSERT_FALSE(numbers.empty());
    for (int n : numbers) {
        SCOPED_TRACE("level " + std::to_string(n));
        const std::string text = readFile(sourcePath(n));
        LevelSource level;
        std::string error;
        // A source that does not parse ends the whole test, so the levels after it stay unchecked
        // until it is mended.
        ASSERT_TRUE(LevelSource::parse(text, level, error)) << error;
        EXPECT_EQ(level.toLevelFile(error), readFile(levelFilePath(n))) << error;
        LevelSource again;
        ASSERT_TRUE(LevelSource::parse(level.write(), again, error)) << error;
        EXPECT_EQ(again, level);
        EXPECT_EQ(again.toLevelFile(error), level.toLevelFile(error));
    }
}

TEST(LevelSourceTest, WritesTheShippedLayout) {
    // Tokens are padded to four columns and odd rows are indented by one space. A cover "~" comes
    // before a piece "*", and a piece may also lie on an empty cell, as ".*" does. The two starred
    // cells are the two pieces counted below.
    const std::string text =
        "# Level 900: a small one\n"
        "shots 12\n"
        "goal pieces star 2\n"
        "stars 100 200 300\n"
        "chance red 50 blue 50\n"
        "board\n"
        "r   r~  G3  gp  .   .   .   .   .   .   b\n"
        " .   gp  gp  .   .   .   .   .   .   .*\n"
        ".   gp  gp  .   .   .   .   .   .   .   r~*\n";
    LevelSource level;
    std::string error;
    ASSERT_TRUE(LevelSource::parse(text, level, error)) << error;
    EXPECT_EQ(level.write(), text);
    EXPECT_EQ(level.comments, std::vector<std::string>{"# Level 900: a small one"});
    EXPECT_EQ(level.tokenAt(0, 1), "r~");
    EXPECT_EQ(level.tokenAt(2, 10), "r~*");
    EXPECT_EQ(level.pieces.size(), 2u);
    EXPECT_EQ(level.lastRow(), 2);
}

TEST(LevelSourceTest, RefusesBrokenSourcesNamingTheFault) {
    // Ends with the board line, so whatever a case appends is read as row 0. The token cases give
    // all 11 cells, otherwise the row length would be refused before the token is looked at.
    const std::string head = "shots 5\ngoal pop red 3\nstars 1 2 3\nboard\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"no shots", "goal pop red 3\nstars 1 2 3\nboard\n", "no 'shots' line"},
        {"no board", "shots 5\ngoal pop red 3\nstars 1 2 3\n", "no 'board' line"},
        {"bad goal word", "shots 5\ngoal burst red 3\nstars 1 2 3\nboard\n", "line 2: cannot read"},
        {"shots not a number", "shots five\ngoal pop red 3\nstars 1 2 3\nboard\n", "line 1: cannot read"},
        {"short row", head + "r r r\n", "row 0 needs 11 cells, has 3"},
        {"unknown token", head + "r r r r r r r r r r Z\n", "unknown cell token 'Z'"},
        {"cloud on nothing", head + "r r r r r r r r r r .~\n", "a cover on an empty cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSource level;
        std::string error;
        EXPECT_FALSE(LevelSource::parse(c.text, level, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(LevelSourceTest, AGemPartWithoutItsCentreMakesNoLevelFile) {
    LevelSource level;
    std::string error;
    ASSERT_TRUE(LevelSource::parse("shots 5\ngoal gems gemgoal 1\nstars 1 2 3\nboard\n"
                                   "gp  .   .   .   .   .   .   .   .   .   .\n",
                                   level, error))
        << error;
    // A lone part is accepted by the parser; the missing centre is only noticed when the level
    // file is made.
    EXPECT_EQ(level.toLevelFile(error), "");
    EXPECT_EQ(error, "gem part at row 0, column 0 is next to no gem centre");
}
