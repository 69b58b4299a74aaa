/*
 * Checks how a level file becomes the lists and values of the one shared level object, and what
 * that object holds when the file is damaged. Tests write a level file and load it into that
 * object, often after a full level 1, so that values kept from before can be told from defaults.
 * Two rules come out: a file whose root is not a JSON object changes nothing, while one whose root
 * is an object replaces everything, with defaults for what it lacks. The last test covers the
 * separate question of whether a level may start at all.
 */
#include "data/CustomsJsonData.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

class CustomsJsonDataTest : public datatest::DataTest {
protected:
    void writeLevel(int level, const std::string& json) {
        write("EmigratedLeve/Level_" + std::to_string(level) + ".json", json);
    }
    // Returns the shared object, not a copy: a later load changes what an earlier pointer shows.
    CustomsJsonData* load(int level) {
        CustomsJsonData* data = CustomsJsonData::getInstance();
        data->InitLveleData(level);
        return data;
    }
};

// A complete level with every part filled and no value equal to its default where the tests look
// for kept ones, such as 25 shots or the key "star".
const char* const kFullLevel = R"({
  "ObjChance": [{"Key": "red", "P": 40}, {"Key": "blue", "P": 60}],
  "bubble": [{"key": "red", "x": 0, "y": 3, "T": 1, "I": 0, "C": 0, "F": "N"},
             {"key": "gem", "x": 2, "y": 5, "T": 0, "I": 2, "C": 4, "F": "cloud"}],
  "sub": [{"key": "s", "x": 1, "y": 1, "T": 7}],
  "tile": [{"key": "star", "x": 4, "y": 2, "T": 0}],
  "Star": {"star1": 1000, "star2": 2000, "star3": 3000},
  "LevelType": {"Type": 0, "Number": 1, "Key": "star"},
  "BallNumber": 25
})";

TEST_F(CustomsJsonDataTest, LoadsEveryListInFileOrderAndTheValues) {
    writeLevel(1, kFullLevel);
    CustomsJsonData* data = load(1);
    ASSERT_EQ(data->objChanceList.size(), 2u);
    EXPECT_EQ(data->objChanceList[1].key, "blue");
    EXPECT_EQ(data->objChanceList[1].P, 60);
    // Not read from the file; it starts out false.
    EXPECT_FALSE(data->objChanceList[1].found);
    ASSERT_EQ(data->bubbleList.size(), 2u);
    EXPECT_EQ(data->bubbleList[0].key, "red");  // the file's first bubble stays first
    EXPECT_EQ(data->bubbleList[0].y, 3);
    EXPECT_EQ(data->bubbleList[0].T, 1);
    const LEVELDATA& gem = data->bubbleList[1];
    EXPECT_EQ(gem.x, 2);
    EXPECT_EQ(gem.I, 2);
    EXPECT_EQ(gem.C, 4);
    EXPECT_EQ(gem.F, "cloud");
    ASSERT_EQ(data->subList.size(), 1u);
    EXPECT_EQ(data->subList[0].T, 7);
    ASSERT_EQ(data->tileList.size(), 1u);
    EXPECT_EQ(data->tileList[0].key, "star");
    EXPECT_EQ(data->tileList[0].x, 4);
    EXPECT_EQ(data->star1, 1000);
    EXPECT_EQ(data->star3, 3000);
    EXPECT_EQ(data->levelType, 0);
    EXPECT_EQ(data->levelNumber, 1);
    EXPECT_EQ(data->levelKey, "star");
    EXPECT_EQ(data->ballNumber, 25);
}

// The previous level stays whole, never half replaced: its lists, shot count and goal key are all
// still there.
TEST_F(CustomsJsonDataTest, BadFilesKeepThePreviousLevel) {
    writeLevel(1, kFullLevel);
    // Nothing, four roots that are unfinished or no object, and a valid object with text after it.
    // Taken as an empty object, the last would clear the lists.
    const char* const badFiles[] = {"", "[1,2]", "{\"bubble\": [", "\"text\"", "42", "{} trailing"};
    int level = 2;
    for (const char* bad : badFiles) {
        writeLevel(level, bad);
        // Level 1 is loaded anew in each round, so every bad file meets the same known state.
        CustomsJsonData* data = load(1);
        data->InitLveleData(level);
        EXPECT_EQ(data->bubbleList.size(), 2u) << "file: " << bad;
        EXPECT_EQ(data->ballNumber, 25) << "file: " << bad;
        EXPECT_EQ(data->levelKey, "star") << "file: " << bad;
        ++level;
    }
    CustomsJsonData* data = load(1);
    data->InitLveleData(999);  // missing file
    EXPECT_EQ(data->objChanceList.size(), 2u);
}

// Unlike a bad root, a bad member costs only itself: "bubble" is an object instead of an array
// here, and the parts after it still load.
TEST_F(CustomsJsonDataTest, AListOfTheWrongTypeIsEmptyAndTheRestStillLoads) {
    writeLevel(1, kFullLevel);
    load(1);
    writeLevel(2, R"({"bubble": {"key": "red"}, "tile": [{"key": "t", "x": 1, "y": 1, "T": 0}],
                      "Star": {"star1": 5, "star2": 6, "star3": 7},
                      "LevelType": {"Type": 1, "Number": 9, "Key": "red"}, "BallNumber": 12})");
    CustomsJsonData* data = load(2);
    EXPECT_TRUE(data->bubbleList.empty());
    EXPECT_TRUE(data->objChanceList.empty());  // not kept from level 1
    EXPECT_TRUE(data->subList.empty());
    ASSERT_EQ(data->tileList.size(), 1u);
    EXPECT_EQ(data->star2, 6);
    EXPECT_EQ(data->levelNumber, 9);
    EXPECT_EQ(data->ballNumber, 12);
}

// Mistyped values are not converted: the text "3" and the value true both read as 0. Numbers are,
// so 2.7 becomes 2.
TEST_F(CustomsJsonDataTest, MissingAndMistypedMembersReadAsDefaults) {
    writeLevel(1, kFullLevel);
    load(1);
    writeLevel(2, R"({"bubble": [{"x": "3", "y": 2.7, "I": true, "C": null},
                                 {"key": 5, "F": 7}, 17, "text", []],
                      "ObjChance": [{"key": "lowercase", "P": "x"}],
                      "Star": [1, 2, 3], "LevelType": {"Type": "1", "Key": 4},
                      "BallNumber": 1e12})");
    CustomsJsonData* data = load(2);
    // Every element of the array yields a bubble, even the number, the text and the inner array,
    // so positions in the list match those in the file.
    ASSERT_EQ(data->bubbleList.size(), 5u);
    const LEVELDATA& first = data->bubbleList[0];
    EXPECT_EQ(first.key, "N");
    EXPECT_EQ(first.F, "N");  // no cover rather than the last row of the cover table
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 2);  // any number truncates
    EXPECT_EQ(first.I, 0);
    EXPECT_EQ(data->bubbleList[1].key, "N");
    EXPECT_EQ(data->bubbleList[1].F, "N");
    EXPECT_EQ(data->bubbleList[2].key, "N");  // not an object: a default bubble
    ASSERT_EQ(data->objChanceList.size(), 1u);
    // The default differs by list: a missing key is "" here but "N" for a bubble.
    EXPECT_EQ(data->objChanceList[0].key, "");  // "Key" is case-sensitive
    EXPECT_EQ(data->objChanceList[0].P, 0);
    EXPECT_EQ(data->star1, 0);
    EXPECT_EQ(data->levelType, 0);
    EXPECT_EQ(data->levelKey, "");
    // 1e12 does not fit an int and is held at the largest one instead of wrapping round.
    EXPECT_EQ(data->ballNumber, 2147483647);
}

}  // namespace

// Levels the game must not start, because their board could never end, and why; a real level can.
TEST_F(CustomsJsonDataTest, SaysWhyALevelCannotBePlayed) {
    // An empty file counts as no file. The text "25" is present but no number, so the reason says
    // 0 and not "missing".
    const struct {
        int level;
        const char* json;  // null: no file
        const char* why;   // "" when the level can start
    } kCases[] = {
        {9999, nullptr, "there is no level file EmigratedLeve/Level_9999.json"},
        {2, "", "there is no level file"},
        {3, "[1, 2]", "EmigratedLeve/Level_3.json is not a JSON object"},
        {4, "{\"BallNumber\": 25", "is not a JSON object"},
        {5, "{\"bubble\": []}", "gives no shots (\"BallNumber\" is missing)"},
        {6, "{\"BallNumber\": 0}", "gives no shots (\"BallNumber\" is 0)"},
        {7, "{\"BallNumber\": -3}", "gives no shots (\"BallNumber\" is -3)"},
        {8, "{\"BallNumber\": \"25\"}", "gives no shots (\"BallNumber\" is 0)"},
        {1, kFullLevel, ""},
    };
    for (const auto& c : kCases) {
        if (c.json)
            writeLevel(c.level, c.json);
        const std::string why = CustomsJsonData::whyUnplayable(c.level);
        // Tested for equality, because an empty text is found in any string and the search below
        // would accept every reason.
        if (*c.why == '\0')
            EXPECT_EQ(why, "") << c.level;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.level << ": " << why;
    }
}
