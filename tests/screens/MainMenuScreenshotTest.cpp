// Starts the desktop program on a fresh save folder, lets it draw the main menu into a
// screenshot and checks that the title, the play button and a sound switch are where the
// layout puts them (a 720 x 1280 window maps design units one to one).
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

private:
    SDL_Surface* surface_ = nullptr;
};

TEST(MainMenuScreenshotTest, TitlePlayButtonAndSwitchesAreDrawnWhereTheLayoutPutsThem) {
    const std::string folder = testsupport::makeTempFolder();
    const std::string picture = folder + "menu.png";
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    // The X11 and OpenGL client libraries keep allocations past their unloading.
    const std::string program =
        std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") +
        (xvfb ? "xvfb-run -a -s '-screen 0 1280x1024x24' " : "SDL_VIDEODRIVER=dummy ") +
        "'" BUBBLE_DESKTOP_PROGRAM "' --size 720x1280 --save-dir '" + folder + "save/' --screenshot '" +
        picture + "' --frames 60 >/dev/null 2>&1";
    int status = std::system(program.c_str());
    if (status != 0 && xvfb)
        status = std::system(program.c_str());  // two xvfb-run -a at once may race for a display
    ASSERT_EQ(status, 0) << program;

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
