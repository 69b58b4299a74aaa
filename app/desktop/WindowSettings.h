#pragma once

#include <SDL.h>

#include <string>

// The window as the player left it: its size and position (as a window, also while it is full
// screen) and whether it was full screen. Kept between runs in a small text file in the
// program's settings folder:
//
//   # the bubble window, as it was left
//   size 540x960
//   position 120,64
//   fullscreen no
//
// A missing file gives the defaults; a damaged one gives them too, with one log line.
class WindowSettings {
public:
    static constexpr const char* kFileName = "window.conf";
    static constexpr int kMaxSide = 16384;

    // $XDG_CONFIG_HOME/bubble/, else ~/.config/bubble/ ("" when neither is known).
    static std::string folder();
    static std::string defaultPath() { return folder().empty() ? "" : folder() + kFileName; }

    // False (and the defaults) when there is nothing usable; a damaged file says so in the log.
    bool load(const std::string& path);
    // Writes the file, making its folder; false (with a log line) when it cannot.
    bool save(const std::string& path) const;
    static bool parse(const std::string& text, WindowSettings& out, std::string& error);
    std::string toText() const;

    // Follows the window: while it is a window, its size and position; always, full screen.
    void follow(SDL_Window* window);
    // Puts an opened window where it was (a position on no display now is left to the system);
    // full screen is the backend's to restore, so that the game hears of the new size.
    void placeWindow(SDL_Window* window) const;

    bool known() const { return width > 0 && height > 0; }

    int width = 0;
    int height = 0;
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    bool fullScreen = false;
};
