#pragma once

#include <string>
#include <vector>

// The desktop program's command line:
//   bubble [--size WxH] [--save-dir DIR] [--assets FILE.zip] [--level N [--aim X,Y] [--drop N]] [--seed N]
//          [--headless --frames N] [--screenshot FILE.png [--frames N]] [--frames N] [--demo | --demo-media]
//          [--screen NAME [--map-offset N]] [--renderer sdl|gles] [--help] [--version]
//   bubble [--save-dir DIR] --export-save FILE | --import-save FILE
//   bubble --level N --seed S [--headless --frames N] --record FILE
//   bubble --headless --replay FILE [--record FILE]
//   bubble --lint-levels | --lint-level FILE
struct DesktopOptions {
    int width = 540;
    int height = 960;
    // --size was given: it wins over the remembered window.
    bool sizeGiven = false;
    std::string saveDir;  // "" keeps the default writable folder
    // The game data from this zip file alone, as from an APK (--assets FILE.zip; "" reads folders).
    std::string assetsArchive;
    int level = 0;        // 0: none asked for; else the level opens through the loading screen
    // A finger held at this design point once the level lets the player aim (--aim X,Y), so
    // that a screenshot shows the aim guide.
    bool hasAim = false;
    int aimX = 0;
    int aimY = 0;
    // Once the level is in play, its bottom field gets its fuzzballs and this many of the board's
    // lowest bubbles fall, two at a time (--drop N), to look at the bottom field.
    int drop = 0;
    bool hasSeed = false;
    long seed = 0;
    bool headless = false;
    bool gles = false;  // --renderer gles: an OpenGL ES 2 context and the renderer Android uses
    std::string screenshotPath;  // "" when no screenshot is asked for
    unsigned frames = 0;         // 0: until the window is closed (a screenshot takes 1)
    bool help = false;
    bool version = false;
    bool demo = false;       // the engine's own demo scene instead of the game
    bool mediaDemo = false;  // the engine's layouts and animations with the game's assets
    // In the window: a line of frame-time percentiles and draws per frame every few seconds.
    bool fps = false;
    // A developer's shortcut past the main menu: "levelmap" or "gift" ("" starts as a player does).
    std::string screen;
    // Copy the save to or from a JSON file, then exit without starting the game ("" when not asked).
    std::string exportSavePath;
    std::string importSavePath;
    // With --screen: scrolls the level map's list this many design units up (negative: down)
    // from where the map rests it, to look at rows at the list's edges.
    int mapOffset = 0;
    // With --headless --level N: the bot plays the level at this skill ("beginner", "average",
    // "strong") and the run prints its result as one JSON line ("" when no bot plays).
    std::string bot;
    // Write the run's input log here ("" when not asked); a replay plays this log (--replay).
    std::string recordPath;
    std::string replayPath;
    // Check every shipped level file, or one file, and exit.
    bool lintLevels = false;
    std::string lintLevelPath;
    // --frames was on the command line (a replay takes its frames from its log).
    bool framesGiven = false;
    // A folder of game data searched before the game's own ("" for none): a level file there
    // plays instead of the shipped one (the editor's measurements use it).
    std::string dataDir;
    // Open the level editor on this level (0: not asked for).
    int edit = 0;
    // With --screenshot: a picture of this level's whole board (0: not asked for).
    int preview = 0;

    // One option of the command line. The parser, the help text and its test all read the one
    // table of them, so an option cannot be known without a help line or listed without a parser.
    struct Option {
        const char* name;
        const char* argument;  // the value's placeholder in the help; nullptr for a switch
        const char* help;
        // Takes the option's value ("" for a switch) into `options`; false with `error` set when
        // the value is not one the option takes.
        bool (*take)(DesktopOptions& options, const std::string& value, std::string& error);
    };
    static const std::vector<Option>& table();

    // Reads the arguments after the program name; a value follows its option as the next
    // argument or after '=' (--size 720x1280, --size=720x1280). False with `error` set on any
    // bad argument; the options are then not to be used.
    static bool parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
    static bool parse(int argc, char** argv, DesktopOptions& out, std::string& error);
    // The synopsis of the program's forms of use.
    static const char* usage();
    // The one line a bad command line prints: what is wrong, and where to look.
    static std::string errorLine(const std::string& error);
    // The synopsis and every option with one line each (--help).
    static const char* helpText();
};
