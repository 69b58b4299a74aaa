#pragma once

// Runs the desktop program to draw a screenshot (in a real window under Xvfb when it is there,
// else with SDL's dummy driver) and reads the picture back for checks in design units: the
// screenshot tests use a 720 x 1280 window, which maps design units one to one.
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace testsupport {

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
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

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

// The command that runs the desktop program with `arguments` (which name the save folder, the
// screenshot and the frames); its output is discarded.
inline std::string desktopProgramCommand(const std::string& arguments) {
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    // The X11 and OpenGL client libraries keep allocations past their unloading.
    return std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") +
           (xvfb ? "xvfb-run -a -s '-screen 0 1280x1024x24' " : "SDL_VIDEODRIVER=dummy ") +
           "'" BUBBLE_DESKTOP_PROGRAM "' " + arguments + " >/dev/null 2>&1";
}

// Runs the command once more when it fails under Xvfb: two `xvfb-run -a` at once may race for a
// display. Returns the exit status.
inline int runDesktopProgram(const std::string& command) {
    int status = std::system(command.c_str());
    if (status != 0 && command.find("xvfb-run") != std::string::npos)
        status = std::system(command.c_str());
    return status;
}

}  // namespace testsupport

#endif
