/*
 * Feeds malformed fields to the level, interface and sound readers and checks the values that come
 * out. One table pairs each file with its JSON text and a check. The loop destroys the singletons,
 * writes the file, and only then runs the check, whose first access triggers the load. Valid
 * neighbours in the same JSON prove that reading went on past the bad field.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <string>

#include "DataTestSupport.h"

namespace {

// The game's data files are read under the Zero rule: a bad field reads as zero (or the record's
// own default), a number of any form is truncated and clamped, the rest of the file still reads,
// and nothing is logged.
class GameDataBadFieldTest : public datatest::DataTest {};

TEST_F(GameDataBadFieldTest, ABadFieldReadsAsZeroAndIsNotLogged) {
    struct Case {
        const char* file;
        const char* json;
        // Stored as a callable because it loads the file itself, so it may not run before the loop
        // has written that file.
        std::function<bool()> readAsZero;
    };
    // Each use loads level 1 again, so a check that calls it twice also relies on a repeated load
    // giving the same result.
    auto level = [] {
        CustomsJsonData::getInstance()->InitLveleData(1);
        return CustomsJsonData::getInstance();
    };
    auto config = [] {
        UiConfigRead::getInstance()->InitUiConfig("UI/ui_cfg.json");
        return UiConfigRead::getInstance();
    };
    // The reference return type is needed: a copied list would die at the end of the statement and
    // leave the entry bound to sounds()[0] dangling.
    auto sounds = []() -> const std::vector<SOUNDPARAM>& {
        return BGMControl::sharedSoundControl()->getSoundList();
    };
    const char* const levelFile = "EmigratedLeve/Level_1.json";
    // In the first rows the text "3" becomes 0 beside a valid y of 4, 2.5 is cut to 2, and 1e300
    // is clamped to INT_MAX.
    const Case cases[] = {
        {levelFile, R"({"bubble": [{"key": "red", "x": "3", "y": 4}], "BallNumber": 20})",
         [&] { return level()->bubbleList[0].x == 0 && level()->bubbleList[0].y == 4; }},
        {levelFile, R"({"bubble": [{"key": "red", "x": 2.5}], "BallNumber": 20})",
         [&] { return level()->bubbleList[0].x == 2 && level()->ballNumber == 20; }},
        {levelFile, R"({"bubble": [{"key": 5, "F": null}], "BallNumber": 1e300})",
         [&] {
             const LEVELDATA& bubble = level()->bubbleList[0];
             return bubble.key == "N" && bubble.F == "N" && level()->ballNumber == INT_MAX;
         }},
        {levelFile, R"({"bubble": {"key": "red"}, "Star": [1], "BallNumber": 20})",
         [&] { return level()->bubbleList.empty() && level()->star1 == 0 && level()->ballNumber == 20; }},
        {"UI/ui_cfg.json", R"({"initgold": "200", "levelCount": 12})",
         [&] { return config()->initgold == 0 && config()->levelCount == 12; }},
        {"UI/ui_cfg.json", R"({"debug": 1, "lavebubbleparam": {"scal": 1e300, "width": 24.9}})",
         [&] {
             return !config()->debug && config()->lavebubbleparam.scal == FLT_MAX &&
                    config()->lavebubbleparam.width == 24;
         }},
        {"voice/voice.json", R"({"soundUrl": [{"open": 1, "name": "btn", "path": 7, "timepiece": "0.5"}]})",
         [&] {
             const SOUNDPARAM& entry = sounds()[0];
             return !entry.open && entry.name == "btn" && entry.path.empty() && entry.timepiece == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A singleton left from the previous case would answer from the file it already read.
        datatest::destroyDataSingletons();
        write(c.file, c.json);
        logLines_.clear();
        EXPECT_TRUE(c.readAsZero());
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(logLines_.empty()) << logLines_.front();
    }
}

}  // namespace
