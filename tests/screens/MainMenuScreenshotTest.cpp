// Starts the desktop program on a fresh save folder, lets it draw the main menu into a
// screenshot and checks that the title, the play button and a sound switch are where the
// layout puts them (a 720 x 1280 window maps design units one to one).
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <gtest/gtest.h>

#include <string>

#include "storage/TempFolder.h"
#include "support/DesktopScreenshot.h"

namespace {

using testsupport::Rgb;
using testsupport::Screenshot;

TEST(MainMenuScreenshotTest, TitlePlayButtonAndSwitchesAreDrawnWhereTheLayoutPutsThem) {
    const std::string folder = testsupport::makeTempFolder();
    const std::string picture = folder + "menu.png";
    const std::string program = testsupport::desktopProgramCommand(
        "--size 720x1280 --save-dir '" + folder + "save/' --screenshot '" + picture + "' --frames 60");
    ASSERT_EQ(testsupport::runDesktopProgram(program), 0) << program;

    Screenshot shot(picture);
    ASSERT_TRUE(shot.ok()) << picture;
    ASSERT_EQ(shot.width(), 720);
    ASSERT_EQ(shot.height(), 1280);
    auto green = [](const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; };
    auto orange = [](const Rgb& c) { return c.r > 190 && c.g > 70 && c.g < 200 && c.b < 110; };
    auto skyBlue = [](const Rgb& c) { return c.b > c.r + 40 && c.b > 150; };
    // The play capsule (320 x 112 at 360, 640), away from its caption.
    EXPECT_GT(shot.share(215, 660, 275, 680, green), 0.8);
    EXPECT_GT(shot.share(445, 600, 500, 620, green), 0.8);
    // The orange title over the top of the screen.
    EXPECT_GT(shot.share(100, 975, 620, 1045, orange), 0.15);
    // The sound switch (96 x 96 at 200, 440) is on: its sky-blue face.
    EXPECT_GT(shot.share(165, 405, 180, 475, skyBlue), 0.6);
}

}  // namespace

#endif
