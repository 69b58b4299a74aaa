#include "app/desktop/DesktopOptions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Larger windows than this are typing mistakes, and would ask the renderer for absurd textures.
constexpr long kMaxWindowSide = 16384;
constexpr long kMaxFrames = 100000000;
// Far past either end of the longest list.
constexpr long kMaxMapOffset = 1000000;
// The developer shortcuts of --screen: the level map, the gift box, and each in-level dialog
// over a level.
const char* const kScreens[] = {"levelmap", "gift", "result-win", "result-lose", "pause",
                                "revive",   "buy",  "rate-win",   "rate-lose",   "tutorial"};

bool isScreen(const std::string& name) {
    for (const char* screen : kScreens) {
        if (name == screen)
            return true;
    }
    return false;
}
// More than any board holds.
constexpr long kMaxDrop = 100000;

// Whole decimal number in [min, max], nothing else.
bool parseInteger(const std::string& text, long min, long max, long& out) {
    // strtol would also skip leading blanks and take a '+'.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos || !parseInteger(text.substr(0, x), 1, kMaxWindowSide, w) ||
        !parseInteger(text.substr(x + 1), 1, kMaxWindowSide, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parsePoint(const std::string& text, int& x, int& y) {
    size_t comma = text.find(',');
    long px = 0, py = 0;
    if (comma == std::string::npos ||
        !parseInteger(text.substr(0, comma), -kMaxWindowSide, kMaxWindowSide, px) ||
        !parseInteger(text.substr(comma + 1), -kMaxWindowSide, kMaxWindowSide, py))
        return false;
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    return true;
}

std::string& pathOption(DesktopOptions& options, const std::string& name) {
    if (name == "--save-dir")
        return options.saveDir;
    if (name == "--export-save")
        return options.exportSavePath;
    if (name == "--record")
        return options.recordPath;
    if (name == "--replay")
        return options.replayPath;
    if (name == "--lint-level")
        return options.lintLevelPath;
    if (name == "--assets")
        return options.assetsArchive;
    return name == "--import-save" ? options.importSavePath : options.screenshotPath;
}

// A recorded run needs what decides it (level, seed) and nothing that changes it beside the
// input; a replay takes all of that from its log.
bool checkReplayOptions(const DesktopOptions& options, bool framesGiven, std::string& error) {
    if (!options.replayPath.empty()) {
        if (!options.headless) {
            error = "--replay plays a log without a window: it needs --headless";
            return false;
        }
        if (options.level != 0 || options.hasSeed || framesGiven || options.hasAim || options.drop > 0 ||
            !options.screen.empty() || !options.saveDir.empty()) {
            error =
                "--replay takes the level, seed, size, frames and save from its log: give none of "
                "--level, --seed, --frames, --aim, --drop, --screen, --save-dir";
            return false;
        }
        return true;
    }
    if (options.recordPath.empty())
        return true;
    if (options.level == 0 || !options.hasSeed) {
        error = "--record records a level: it needs --level N and --seed S";
        return false;
    }
    if (options.drop > 0 || !options.screenshotPath.empty() || options.demo || options.mediaDemo) {
        error = "--record cannot be used with --drop, --screenshot or the demos (they are not input)";
        return false;
    }
    return true;
}

}  // namespace

const char* DesktopOptions::usage() {
    return "usage: bubble [--size WxH] [--save-dir DIR] [--assets FILE.zip] [--level N [--aim X,Y] [--drop N]] [--seed N]\n"
           "              [--headless --frames N] [--screenshot FILE.png [--frames N]] [--frames N]\n"
           "              [--demo | --demo-media] [--screen NAME [--map-offset N]] [--renderer sdl|gles]\n"
           "       bubble [--save-dir DIR] --export-save FILE | --import-save FILE\n"
           "       bubble --level N --seed S [--headless --frames N] --record FILE\n"
           "       bubble --headless --replay FILE [--record FILE]\n"
           "       bubble --headless --level N [--seed S] --bot SKILL [--frames CAP]\n"
           "       bubble --lint-levels | --lint-level FILE\n";
}

const char* DesktopOptions::helpText() {
    static const std::string text =
        std::string(usage()) +
        "\n"
        "  --size WxH            window size in pixels (default 540x960); its shape chooses the layout\n"
        "  --save-dir DIR        where the save data lives (default $XDG_DATA_HOME/bubble/)\n"
        "  --assets FILE.zip     reads the game data from this zip file alone, as from an APK\n"
        "  --level N             goes straight to level N through the loading screen\n"
        "  --aim X,Y             with --level: holds a finger at design point X,Y once aiming is allowed\n"
        "  --drop N              with --level: fuzzballs, and N of the lowest bubbles fall\n"
        "  --seed N              seeds the game's one random source\n"
        "  --headless            no window and no sound; needs --frames N\n"
        "  --frames N            runs N frames and exits (0: until the window is closed)\n"
        "  --screenshot FILE.png renders --frames N frames off-screen (default 1) and writes a picture\n"
        "  --demo                the engine's demo scene instead of the game\n"
        "  --demo-media          the engine's layouts and animations with the game's pictures\n"
        "  --screen NAME         opens the level map (levelmap) or the gift box over it (gift) at start\n"
        "  --map-offset N        with --screen: scrolls the level map's list N design units up\n"
        "  --renderer NAME       draws with SDL's renderer (sdl, default) or OpenGL ES 2 as on Android (gles)\n"
        "  --bot SKILL           with --headless --level N: beginner, average or strong plays it, prints "
        "JSON\n"
        "  --export-save FILE    writes the whole save as one JSON object and exits\n"
        "  --import-save FILE    checks FILE, replaces the save with it and exits\n"
        "  --help                prints this help and exits (also -h)\n"
        "  --version             prints the program's version and exits\n"
        "\n"
        "In the window: the left mouse button is the finger, Escape or Backspace the back key,\n"
        "F11 full screen on and off.\n";
    return text.c_str();
}

bool DesktopOptions::parse(int argc, char** argv, DesktopOptions& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parse(args, out, error);
}

bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    DesktopOptions options;
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        if (name == "--headless") {
            options.headless = true;
            continue;
        }
        if (name == "--demo") {
            options.demo = true;
            continue;
        }
        if (name == "--demo-media") {
            options.mediaDemo = true;
            continue;
        }
        if (name == "--lint-levels") {
            options.lintLevels = true;
            continue;
        }
        if (name != "--size" && name != "--save-dir" && name != "--level" && name != "--seed" &&
            name != "--frames" && name != "--screenshot" && name != "--screen" && name != "--export-save" &&
            name != "--import-save" && name != "--map-offset" && name != "--aim" && name != "--drop" &&
            name != "--record" && name != "--replay" && name != "--lint-level" && name != "--bot" &&
            name != "--renderer" && name != "--assets") {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        long number = 0;
        if (name == "--size") {
            if (!parseSize(value, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels (1 to 16384), not \"" + value + "\"";
                return false;
            }
        } else if (name == "--save-dir" || name == "--screenshot" || name == "--export-save" ||
                   name == "--import-save" || name == "--record" || name == "--replay" ||
                   name == "--lint-level" || name == "--assets") {
            if (value.empty()) {
                error = name + " needs a non-empty path";
                return false;
            }
            pathOption(options, name) = value;
        } else if (name == "--screen") {
            if (!isScreen(value)) {
                error =
                    "--screen wants levelmap, gift or a dialog (result-win, result-lose, pause, revive, buy, "
                    "rate-win, rate-lose, tutorial), not \"" +
                    value + "\"";
                return false;
            }
            options.screen = value;
        } else if (name == "--bot") {
            if (value != "beginner" && value != "average" && value != "strong") {
                error = "--bot wants beginner, average or strong, not \"" + value + "\"";
                return false;
            }
            options.bot = value;
        } else if (name == "--renderer") {
            if (value != "sdl" && value != "gles") {
                error = "--renderer wants sdl or gles, not \"" + value + "\"";
                return false;
            }
            options.gles = value == "gles";
        } else if (name == "--map-offset") {
            if (!parseInteger(value, -kMaxMapOffset, kMaxMapOffset, number)) {
                error = "--map-offset wants a whole number of design units, not \"" + value + "\"";
                return false;
            }
            options.mapOffset = static_cast<int>(number);
        } else if (name == "--level") {
            if (!parseInteger(value, 1, INT_MAX, number)) {
                error = "--level wants a level number from 1, not \"" + value + "\"";
                return false;
            }
            options.level = static_cast<int>(number);
        } else if (name == "--drop") {
            if (!parseInteger(value, 1, kMaxDrop, number)) {
                error = "--drop wants a number of bubbles from 1, not \"" + value + "\"";
                return false;
            }
            options.drop = static_cast<int>(number);
        } else if (name == "--aim") {
            if (!parsePoint(value, options.aimX, options.aimY)) {
                error = "--aim wants a design point X,Y, not \"" + value + "\"";
                return false;
            }
            options.hasAim = true;
        } else if (name == "--seed") {
            if (!parseInteger(value, LONG_MIN, LONG_MAX, number)) {
                error = "--seed wants a whole number, not \"" + value + "\"";
                return false;
            }
            options.seed = number;
            options.hasSeed = true;
        } else {  // --frames
            if (!parseInteger(value, 0, kMaxFrames, number)) {
                error = "--frames wants a number of frames, not \"" + value + "\"";
                return false;
            }
            options.frames = static_cast<unsigned>(number);
            framesGiven = true;
        }
    }
    if (!options.exportSavePath.empty() && !options.importSavePath.empty()) {
        error = "--export-save and --import-save cannot be used together";
        return false;
    }
    if (options.headless && !options.screenshotPath.empty()) {
        error = "--headless draws nothing, so it cannot take a --screenshot";
        return false;
    }
    if (options.hasAim && options.level == 0) {
        error = "--aim aims in a level: it needs --level N";
        return false;
    }
    if (options.drop > 0 && options.level == 0) {
        error = "--drop drops bubbles of a level: it needs --level N";
        return false;
    }
    if (!checkReplayOptions(options, framesGiven, error))
        return false;
    if (!options.bot.empty() && (!options.headless || options.level == 0 || !options.replayPath.empty())) {
        error = "--bot plays a level without a window: it needs --headless and --level N (and no --replay)";
        return false;
    }
    // The bot ends its run itself; --frames is then only its frame cap.
    if (options.headless && !framesGiven && options.replayPath.empty() && options.bot.empty()) {
        error = "--headless needs --frames N";
        return false;
    }
    if (options.mapOffset != 0 && options.screen.empty()) {
        error = "--map-offset moves the level map's list: it needs --screen levelmap or gift";
        return false;
    }
    if (!options.screenshotPath.empty() && options.frames == 0)
        options.frames = 1;
    out = options;
    return true;
}
