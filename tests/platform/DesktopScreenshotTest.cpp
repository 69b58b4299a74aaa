// Starts the desktop program, lets it write a screenshot of the demo scene and checks chosen
// pixels: a tinted sprite, a colour layer, a translucent layer over it, a text label and a digit
// atlas label. Runs once per video driver the program may meet.
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/desktop/demo/DemoLayout.h"
#include "core/ScreenPolicy.h"
#include "storage/TempFolder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

struct Driver {
    const char* name;
    const char* environment;  // put before the program
    bool needsXvfb;
};

// The OpenGL and X11 client libraries keep allocations past their unloading, which a leak checker
// in a sanitizer build would blame on the program; the dummy driver's run still checks for leaks.
const Driver kDrivers[] = {
    {"x11_under_xvfb", "ASAN_OPTIONS=detect_leaks=0", true},
    {"offscreen", "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen", false},
    {"dummy_software", "SDL_VIDEODRIVER=dummy", false},
};

void PrintTo(const Driver& driver, std::ostream* out) {
    *out << driver.name;
}

bool haveXvfbRun() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The picture as RGBA bytes, with the design-to-pixel mapping of its size.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    Color4B at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // How many pixels of a design rectangle are brighter than `level` on every channel.
    int brightPixels(Director* director, const Rect& design, int level) const {
        Vec2 a = director->convertToUI(Vec2(design.getMinX(), design.getMaxY()));
        Vec2 b = director->convertToUI(Vec2(design.getMaxX(), design.getMinY()));
        int count = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                Color4B c = at(x, y);
                count += c.r > level && c.g > level && c.b > level;
            }
        }
        return count;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult near(const Color4B& actual, const Color3B& expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && actual.a == 255)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
           << "), expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
}

}  // namespace

class DesktopScreenshotTest : public EngineTest, public ::testing::WithParamInterface<Driver> {
protected:
    // Runs the program; the picture's path, or "" when it failed.
    std::string screenshot(int width, int height) {
        const std::string folder = testsupport::makeTempFolder();
        const std::string png = folder + "shot.png";
        std::string command =
            std::string("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ") + GetParam().environment;
        if (GetParam().needsXvfb)
            command += " xvfb-run -a -s '-screen 0 1280x1024x24'";
        command += std::string(" '") + BUBBLE_DESKTOP_PROGRAM + "' --demo --size " + std::to_string(width) +
                   "x" + std::to_string(height) + " --save-dir '" + folder + "' --screenshot '" + png +
                   "' --frames 30 >'" + folder + "log.txt' 2>&1";
        int status = std::system(command.c_str());
        if (status != 0 && GetParam().needsXvfb)
            status = std::system(command.c_str());  // parallel xvfb-run -a may race for a display
        EXPECT_EQ(status, 0) << command << "\n" << testsupport::readFile(folder + "log.txt");
        return status == 0 ? png : "";
    }
};

TEST_P(DesktopScreenshotTest, TheDemoSceneShowsItsPartsWhereTheyBelong) {
    if (GetParam().needsXvfb && !haveXvfbRun())
        GTEST_SKIP() << "xvfb-run is not installed";
    const struct { int width, height; } kSizes[] = {{540, 960}, {768, 1024}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::string path = screenshot(size.width, size.height);
        ASSERT_FALSE(path.empty());
        Picture picture(path);
        ASSERT_TRUE(picture.ok()) << IMG_GetError();
        EXPECT_EQ(picture.width(), size.width);
        EXPECT_EQ(picture.height(), size.height);

        // The same mapping as the program's: the column of 720 units is centred on wide screens.
        const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
        useScreen(width, height, ScreenPolicy::choose(width, height).policy);
        const float offsetX = (director()->getVisibleSize().width - 720) / 2;
        auto pixel = [&](Vec2 design) {
            Vec2 p = director()->convertToUI(Vec2(design.x + offsetX, design.y));
            return picture.at(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        const Color3B shaded{static_cast<uint8_t>(demo::kPanelColor.r / 2),
                             static_cast<uint8_t>(demo::kPanelColor.g / 2),
                             static_cast<uint8_t>(demo::kPanelColor.b / 2)};
        EXPECT_TRUE(near(pixel(demo::kTintedSpriteCenter), demo::kTint, 4)) << "tinted sprite";
        EXPECT_TRUE(near(pixel(demo::kPanelRect.origin + Vec2(20, 250)), demo::kPanelColor, 2))
            << "colour layer";
        EXPECT_TRUE(near(pixel(demo::kShadeRect.origin + Vec2(20, 30)), shaded, 3)) << "translucent layer";
        EXPECT_TRUE(near(pixel(Vec2(360, 700)), demo::kBackgroundColor, 2)) << "background";

        // Text: some bright pixels in the title's box, but far from all of them.
        const Rect titleBox(demo::kTitleCenter.x - 250 + offsetX, demo::kTitleCenter.y - 35, 500, 70);
        const int titleBright = picture.brightPixels(director(), titleBox, 200);
        const int titleArea = static_cast<int>(500 * 70 * director()->getScaleX() * director()->getScaleY());
        EXPECT_GT(titleBright, titleArea / 20) << "title label";
        EXPECT_LT(titleBright, titleArea / 2) << "title label";
        const Rect counterBox(demo::kCounterCenter.x - demo::kDigitWidth / 2 + offsetX,
                              demo::kCounterCenter.y - demo::kDigitHeight / 2, demo::kDigitWidth,
                              demo::kDigitHeight);
        EXPECT_GT(picture.brightPixels(director(), counterBox, 180), 20) << "digit atlas label";
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DesktopScreenshotTest, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<Driver>& info) { return info.param.name; });

#endif  // BUBBLE_DESKTOP_PROGRAM
