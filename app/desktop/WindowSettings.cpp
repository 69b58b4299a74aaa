/*
 * Turns the window's state into short "key value" text and back, and carries it between the file
 * and SDL. `load` reads a file and hands it to `parse`, which fills the fields only when the whole
 * text is good; `save` writes what `toText` makes. `follow` copies the live window into the
 * fields, and `placeWindow` uses only the position from them. A size above zero marks the settings
 * as known: without one, `parse` refuses the text and `save` writes nothing.
 */
#include "app/desktop/WindowSettings.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

// A whole number in [min, max] and nothing else.
bool readNumber(const std::string& text, long min, long max, int& out) {
    // strtol would turn an empty text into 0 with nothing left over, so "120," would pass as a
    // position.
    if (text.empty())
        return false;
    // strtol sets errno on overflow but never clears it, so an older error would spoil a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < min || value > max)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool readPair(const std::string& text, char separator, long min, long max, int& a, int& b) {
    // "540x960" splits at the first 'x' into 540 and 960. `a` may already be written when `b`
    // fails, so callers must drop both on false.
    const size_t at = text.find(separator);
    return at != std::string::npos && readNumber(text.substr(0, at), min, max, a) &&
           readNumber(text.substr(at + 1), min, max, b);
}

bool onSomeDisplay(int x, int y) {
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        const SDL_Point corner{x, y};
        // The right and bottom edges are outside: on a display 1920 wide at 0, a corner at x 1919
        // counts and one at 1920 does not.
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&corner, &bounds))
            return true;
    }
    return false;
}

}  // namespace

std::string WindowSettings::folder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path is taken; a relative one falls through to HOME.
    if (config && *config == '/')
        return std::string(config) + "/bubble/";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/bubble/";
    return "";
}

bool WindowSettings::parse(const std::string& text, WindowSettings& out, std::string& error) {
    // Lines are read into a local copy, so a failure halfway leaves `out` as it was.
    WindowSettings read;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        bool good = false;
        if (key == "size") {
            good = readPair(value, 'x', 1, kMaxSide, read.width, read.height);
        } else if (key == "position") {
            good = readPair(value, ',', -1000000, 1000000, read.x, read.y);
            read.hasPosition = good;
        } else if (key == "fullscreen") {
            good = value == "yes" || value == "no";
            read.fullScreen = value == "yes";
        }
        // An unknown key ends here too, since `good` starts false: one bad line refuses the whole
        // text. A repeated key is accepted and the later line wins.
        if (!good) {
            error = "line " + std::to_string(number) + " (\"" + line + "\") does not read";
            return false;
        }
    }
    if (!read.known()) {
        error = "it gives no size";
        return false;
    }
    out = read;
    return true;
}

bool WindowSettings::load(const std::string& path) {
    *this = WindowSettings();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;  // the first run
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parse(text.str(), *this, error)) {
        engine::log("bubble: the window settings \"%s\" are damaged (%s): the window opens as at first",
                    path.c_str(), error.c_str());
        *this = WindowSettings();
        return false;
    }
    return true;
}

std::string WindowSettings::toText() const {
    std::string text = "# the bubble window, as it was left\n";
    text += "size " + std::to_string(width) + "x" + std::to_string(height) + "\n";
    if (hasPosition)
        text += "position " + std::to_string(x) + "," + std::to_string(y) + "\n";
    text += std::string("fullscreen ") + (fullScreen ? "yes" : "no") + "\n";
    return text;
}

bool WindowSettings::save(const std::string& path) const {
    if (path.empty() || !known())
        return false;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Written aside and moved over the old file, so that a crash never leaves half of it.
    const std::string aside = path + ".new";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << toText();
        // Flushing here brings a full disk to light before the old file is replaced; the block
        // then closes the stream ahead of the rename.
        if (!out.flush()) {
            engine::log("bubble: the window settings cannot be written to \"%s\"", path.c_str());
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(aside, path, failed);
    if (failed) {
        engine::log("bubble: the window settings cannot be written to \"%s\"", path.c_str());
        return false;
    }
    return true;
}

void WindowSettings::follow(SDL_Window* window) {
    if (!window)
        return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    // SDL's desktop full screen flag contains this bit, so both full screen modes count.
    fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullScreen || (flags & SDL_WINDOW_MINIMIZED))
        return;  // the window to go back to is the one before
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &x, &y);
    hasPosition = true;
}

void WindowSettings::placeWindow(SDL_Window* window) const {
    if (!window)
        return;
    // Only the top left corner is tested, so a window reaching past a display's edge still goes
    // back to its place.
    if (hasPosition && onSomeDisplay(x, y))
        SDL_SetWindowPosition(window, x, y);
}
