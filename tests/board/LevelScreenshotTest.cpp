// Starts the desktop program straight into level 2 with a finger held up and to the left of the
// launcher, lets it draw a screenshot and checks what a player sees: the board's bubbles in
// their colours, both ready bubbles at the launcher and the dots of the aim guide (a 720 x 1280
// window maps design units one to one).
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <gtest/gtest.h>

#include <string>

#include "storage/TempFolder.h"
#include "support/DesktopScreenshot.h"

namespace {

using testsupport::Rgb;
using testsupport::Screenshot;

bool red(const Rgb& c) {
    return c.r > 170 && c.g < 110 && c.b < 120;
}
bool yellow(const Rgb& c) {
    return c.r > 180 && c.g > 150 && c.b < 110;
}
bool blue(const Rgb& c) {
    return c.b > 170 && c.r < 110 && c.g > 60;
}
bool bubbleColour(const Rgb& c) {
    return red(c) || yellow(c) || blue(c);
}

TEST(LevelScreenshotTest, BoardLauncherAndAimGuideAreDrawn) {
    const std::string folder = testsupport::makeTempFolder();
    const std::string picture = folder + "level2.png";
    // 120 frames of loading screen, the hand-over and the grid's move down, then the finger.
    const std::string program = testsupport::desktopProgramCommand(
        "--size 720x1280 --save-dir '" + folder + "save/' --level 2 --seed 1 --aim 200,900 --screenshot '" +
        picture + "' --frames 320");
    ASSERT_EQ(testsupport::runDesktopProgram(program), 0) << program;

    Screenshot shot(picture);
    ASSERT_TRUE(shot.ok()) << picture;
    ASSERT_EQ(shot.width(), 720);
    ASSERT_EQ(shot.height(), 1280);
    // Level 2, which opens without a tutorial over the board. Its row 0 (red, red, red, yellow,
    // blue, blue, red, green, green, red, yellow) hangs
    // 180 below its place once the grid has moved down to the upper panel: y about 1065. Each
    // bubble is sampled left of its white sign.
    const float rowY = 1065;
    EXPECT_GT(shot.shareAround(35 - 18, rowY, 5, red), 0.7);
    EXPECT_GT(shot.shareAround(230 - 18, rowY, 5, yellow), 0.7);
    EXPECT_GT(shot.shareAround(295 - 18, rowY, 5, blue), 0.7);
    // The current bubble at the launch position (365, 445), the next one at (427, 373).
    EXPECT_GT(shot.shareAround(365 - 18, 445, 5, bubbleColour), 0.7);
    EXPECT_GT(shot.shareAround(427 - 12, 373, 4, bubbleColour), 0.7);
    // The guide's dots, red hearts for a red current bubble, on the line towards (200, 900)
    // between the launcher and the board; nothing red lies there otherwise (below the lowest row).
    EXPECT_GT(shot.share(250, 520, 350, 680, red), 0.003);
    EXPECT_EQ(shot.share(400, 520, 700, 680, red), 0) << "no dots off the line";
}

}  // namespace

#endif
