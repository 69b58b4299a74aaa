// Starts the desktop program straight into level 1 with a finger held up and to the left of the
// launcher, lets it draw a screenshot and checks what a player sees: the board's bubbles in
// their colours, both ready bubbles at the launcher and the dots of the aim guide (a 720 x 1280
// window maps design units one to one).
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "storage/TempFolder.h"

namespace {

struct Rgb {
    int r, g, b;
};

class Screenshot {
public:
    explicit Screenshot(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Screenshot() {
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    }
    // Share of the pixels of a design rectangle (y up) that pass `test`.
    double share(float x0, float y0, float x1, float y1, const std::function<bool(const Rgb&)>& test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(height() - y1); y < static_cast<int>(height() - y0); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                hits += test(at(x, y));
                ++all;
            }
        }
        return all ? static_cast<double>(hits) / all : 0;
    }
    // Around a design point, `half` units each way.
    double shareAround(float x, float y, float half, const std::function<bool(const Rgb&)>& test) const {
        return share(x - half, y - half, x + half, y + half, test);
    }

private:
    SDL_Surface* surface_ = nullptr;
};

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
    const std::string picture = folder + "level1.png";
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    // 120 frames of loading screen, the hand-over and the grid's move down, then the finger.
    const std::string program =
        std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") +
        (xvfb ? "xvfb-run -a -s '-screen 0 1280x1024x24' " : "SDL_VIDEODRIVER=dummy ") +
        "'" BUBBLE_DESKTOP_PROGRAM "' --size 720x1280 --save-dir '" + folder +
        "save/' --level 1 --seed 1 --aim 200,900 --screenshot '" + picture + "' --frames 320 >/dev/null 2>&1";
    int status = std::system(program.c_str());
    if (status != 0 && xvfb)
        status = std::system(program.c_str());  // two xvfb-run -a at once may race for a display
    ASSERT_EQ(status, 0) << program;

    Screenshot shot(picture);
    ASSERT_TRUE(shot.ok()) << picture;
    ASSERT_EQ(shot.width(), 720);
    ASSERT_EQ(shot.height(), 1280);
    // Row 0 of level 1 (red, red, red, yellow, yellow, yellow, red, blue, blue, red, red) hangs
    // 180 below its place once the grid has moved down to the upper panel: y about 1065. Each
    // bubble is sampled left of its white sign.
    const float rowY = 1065;
    EXPECT_GT(shot.shareAround(35 - 18, rowY, 5, red), 0.7);
    EXPECT_GT(shot.shareAround(230 - 18, rowY, 5, yellow), 0.7);
    EXPECT_GT(shot.shareAround(490 - 18, rowY, 5, blue), 0.7);
    // The current bubble at the launch position (365, 445), the next one at (427, 373).
    EXPECT_GT(shot.shareAround(365 - 18, 445, 5, bubbleColour), 0.7);
    EXPECT_GT(shot.shareAround(427 - 12, 373, 4, bubbleColour), 0.7);
    // The guide's dots, red hearts for a red current bubble, on the line towards (200, 900)
    // between the launcher and the board; nothing red lies there otherwise.
    EXPECT_GT(shot.share(250, 520, 350, 760, red), 0.003);
    EXPECT_EQ(shot.share(400, 520, 700, 760, red), 0) << "no dots off the line";
}

}  // namespace

#endif
