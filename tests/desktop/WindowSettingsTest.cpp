/*
 * Checks the window settings' text form and their file handling. Settings go through toText and
 * parse in memory first, then through save and load in a temporary folder. In both, damaged input
 * must be refused whole, with the reason reported through the error string or the engine's log.
 */
#include "app/desktop/WindowSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "storage/TempFolder.h"

namespace {

TEST(WindowSettingsTest, ReadsWhatItWritesAndRefusesWhatDoesNotRead) {
    WindowSettings left;
    left.width = 610;
    left.height = 1000;
    left.hasPosition = true;
    left.x = -40;
    left.y = 25;
    left.fullScreen = true;
    WindowSettings read;
    std::string error;
    ASSERT_TRUE(WindowSettings::parse(left.toText(), read, error)) << error;
    // Comparing the texts covers every field that toText writes, the negative x included.
    EXPECT_EQ(read.toText(), left.toText());

    const struct {
        const char* text;
        const char* why;
    } damaged[] = {
        {"", "it gives no size"},
        {"fullscreen yes\n", "it gives no size"},
        {"size 0x700\n", "line 1"},
        {"size 400x99999\n", "line 1"},
        {"size 400 x 700\n", "line 1"},
        {"size 400x700\nposition 10;20\n", "line 2"},
        {"size 400x700\nfullscreen 1\n", "line 2"},
        {"size 400x700\nwidth 3\n", "line 2"},
        {"\x7f\x45LF\x02\x01", "line 1"},
    };
    for (const auto& c : damaged) {
        WindowSettings out;
        // A marker value: it must survive the failed parse, even where a valid size line comes
        // before the bad one.
        out.width = 1;
        EXPECT_FALSE(WindowSettings::parse(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(out.width, 1) << "nothing is taken from a damaged file";
    }
}

TEST(WindowSettingsTest, ADamagedFileGivesTheDefaultsWithOneLogLineAndAMissingOneNone) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is usable only while this test runs.
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const std::string folder = testsupport::makeTempFolder();
    WindowSettings settings;
    EXPECT_FALSE(settings.load(folder + "none.conf"));
    EXPECT_TRUE(lines.empty()) << "the first run has no file";

    testsupport::writeFile(folder + "window.conf", "size 500x900\nposition 3,4\nfullscreen maybe\n");
    EXPECT_FALSE(settings.load(folder + "window.conf"));
    // The size and position lines are valid, yet the bad third line discards them too.
    EXPECT_FALSE(settings.known());
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_EQ(lines.size(), 1u);

    settings.width = 500;
    settings.height = 900;
    // Nothing here creates the "deeper" folder beforehand, so save has to make it.
    ASSERT_TRUE(settings.save(folder + "deeper/window.conf"));
    WindowSettings again;
    EXPECT_TRUE(again.load(folder + "deeper/window.conf"));
    EXPECT_EQ(again.width, 500);
    engine::setLogSink({});
}

}  // namespace
