/*
 * Turns the command line into a DesktopOptions in two passes: takeOption reads the arguments in
 * order and lets the matching entry of table() check and store each value, then checkCombinations
 * judges the options against each other. Both work on a local object that is copied to the caller
 * at the very end, so a failed parse leaves the caller's options untouched and explains itself in
 * the error string. The same table supplies the option lines of the help text, and kScreens serves
 * both the check of a screen's name and the help.
 */
#include "app/desktop/DesktopOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Larger windows than this are typing mistakes, and would ask the renderer for absurd textures.
constexpr long kMaxWindowSide = 16384;
// About 19 days at 60 frames a second, and still within a 32-bit int.
constexpr long kMaxFrames = 100000000;
// Far past either end of the longest list.
constexpr long kMaxMapOffset = 1000000;
// The developer shortcuts of --screen: the level map, the gift box, and each in-level dialog
// over a level.
const char* const kScreens[] = {"levelmap", "gift", "result-win", "result-lose", "pause",
                                "revive",   "buy",  "rate-win",   "rate-lose",   "tutorial"};

// The match is exact, capitals included: "gift" is a screen and "Gift" is not.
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
    // strtol reports an overflow through errno but does not clear it on success, so a value left
    // by an earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Each test catches its own kind of input: errno a number too large for long, end at the start
    // a lone "-" with no digits, a character left at end a tail as in "12px", and the last two a
    // number outside the caller's range.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < min || value > max)
        return false;
    // Written only on success, so the caller's variable keeps its value when the text is refused.
    out = value;
    return true;
}

// Splits at the first x of either case: "720X1280" gives 720 and 1280. In "720x1280x2" the
// height's text is "1280x2", which parseInteger refuses for its tail. Both numbers are checked
// before either is stored, so a bad height does not leave a new width behind.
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

// Either coordinate may be negative: "-5,20" gives -5 and 20. "5, 20" is refused, because
// parseInteger takes no leading blank. As with the size, nothing is stored unless both parts are
// good.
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

// A recorded run needs what decides it (level, seed) and nothing that changes it beside the
// input; a replay takes all of that from its log.
bool checkReplayOptions(const DesktopOptions& options, std::string& error) {
    // A replay is judged first and returns before the rules for recording. That is why --replay
    // together with --record passes without --level and --seed, which the log supplies.
    if (!options.replayPath.empty()) {
        // In the window a replay is watched; --frames there picks the frame a --screenshot shows.
        const bool framesForPicture = options.framesGiven && !options.screenshotPath.empty() && !options.headless;
        // For example, --replay run.log --frames 90 is refused, but with --screenshot shot.png
        // added it passes, since 90 then picks the frame of the picture.
        if (options.level != 0 || options.hasSeed || (options.framesGiven && !framesForPicture) || options.hasAim ||
            options.drop > 0 || !options.screen.empty() || !options.saveDir.empty()) {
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

using O = DesktopOptions;

// The handlers of the table. An error names what the option wants; the parser puts the option's
// name before it.

template <bool O::*Flag>
bool setFlag(O& options, const std::string&, std::string&) {
    // The member to set is a template argument, which gives each flag a handler of the type the
    // table stores. The unnamed value is empty here, as takeOption refuses one for options without
    // a placeholder.
    options.*Flag = true;
    return true;
}

template <std::string O::*Path>
bool takePath(O& options, const std::string& value, std::string& error) {
    // Reached by "--record=" or by an empty argument. An empty string in these fields means that
    // the option was not given, so storing one would silently drop the option.
    if (value.empty()) {
        error = "needs a non-empty path";
        return false;
    }
    options.*Path = value;
    return true;
}

// Takes a whole number in [min, max] into `field`, or says what the option wants.
template <typename Field>
bool takeNumber(const std::string& value, long min, long max, Field& field, const char* wants,
                std::string& error) {
    // The number is read as a long whatever the field's type, so that the range is tested before
    // anything is narrowed.
    long number = 0;
    if (!parseInteger(value, min, max, number)) {
        // The parser adds the name in front: "--level 0" ends as --level wants a level number from
        // 1, not "0".
        error = std::string(wants) + ", not \"" + value + "\"";
        return false;
    }
    // The cast loses nothing as long as min and max themselves fit the field; a new caller has to
    // choose them so.
    field = static_cast<Field>(number);
    return true;
}

bool takeSize(O& o, const std::string& value, std::string& error) {
    // sizeGiven tells a typed 540x960 from the default of the same size, which the numbers alone
    // cannot do.
    o.sizeGiven = parseSize(value, o.width, o.height);
    if (o.sizeGiven)
        return true;
    error = "wants WIDTHxHEIGHT in pixels (1 to 16384), not \"" + value + "\"";
    return false;
}

bool takeLevel(O& o, const std::string& value, std::string& error) {
    // INT_MAX is the most the field can hold. Whether such a level exists is not looked at here.
    return takeNumber(value, 1, INT_MAX, o.level, "wants a level number from 1", error);
}

// Levels the editor and the previews take: the shipped ones and new ones past them.
bool takeEditedLevel(int& field, const std::string& value, std::string& error) {
    return takeNumber(value, 1, 9999, field, "wants a level number from 1 to 9999", error);
}

bool takeEdit(O& o, const std::string& value, std::string& error) {
    return takeEditedLevel(o.edit, value, error);
}

bool takePreview(O& o, const std::string& value, std::string& error) {
    return takeEditedLevel(o.preview, value, error);
}

bool takeAim(O& o, const std::string& value, std::string& error) {
    if (!parsePoint(value, o.aimX, o.aimY)) {
        error = "wants a design point X,Y, not \"" + value + "\"";
        return false;
    }
    // The point 0,0 is a valid aim, so the coordinates cannot show by themselves that the option
    // was given.
    o.hasAim = true;
    return true;
}

bool takeDrop(O& o, const std::string& value, std::string& error) {
    return takeNumber(value, 1, kMaxDrop, o.drop, "wants a number of bubbles from 1", error);
}

bool takeSeed(O& o, const std::string& value, std::string& error) {
    // The whole range of long is open to a seed, negative numbers included. No value is left to
    // mean "not given", and hasSeed carries that instead.
    o.hasSeed = takeNumber(value, LONG_MIN, LONG_MAX, o.seed, "wants a whole number", error);
    return o.hasSeed;
}

bool takeFrames(O& o, const std::string& value, std::string& error) {
    // 0 is a valid count with a meaning of its own, so framesGiven and not the number says whether
    // the option was typed.
    o.framesGiven = takeNumber(value, 0, kMaxFrames, o.frames, "wants a number of frames", error);
    return o.framesGiven;
}

bool takeScreen(O& o, const std::string& value, std::string& error) {
    if (!isScreen(value)) {
        error =
            "wants levelmap, gift or a dialog (result-win, result-lose, pause, revive, buy, rate-win, "
            "rate-lose, tutorial), not \"" +
            value + "\"";
        return false;
    }
    o.screen = value;
    return true;
}

bool takeMapOffset(O& o, const std::string& value, std::string& error) {
    // Either sign is taken, and 0 counts as no offset in checkCombinations.
    return takeNumber(value, -kMaxMapOffset, kMaxMapOffset, o.mapOffset,
                      "wants a whole number of design units", error);
}

bool takeBot(O& o, const std::string& value, std::string& error) {
    if (value != "beginner" && value != "average" && value != "strong") {
        error = "wants beginner, average or strong, not \"" + value + "\"";
        return false;
    }
    o.bot = value;
    return true;
}

bool takeRenderer(O& o, const std::string& value, std::string& error) {
    if (value != "sdl" && value != "gles") {
        error = "wants sdl or gles, not \"" + value + "\"";
        return false;
    }
    // Both names end in this one flag. "sdl" clears it, so in a line that gives --renderer twice
    // the later one wins.
    o.gles = value == "gles";
    return true;
}

using Option = DesktopOptions::Option;

// The pointer leads into the static table and stays valid while the program runs. Null means that
// no option has exactly this name; shortened names are not matched.
const Option* findOption(const std::string& name) {
    for (const Option& option : DesktopOptions::table()) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// The help's line of one option: its name and placeholder in a column, then what it does.
std::string helpLine(const Option& option) {
    std::string head = option.name;
    if (option.argument)
        head += std::string(" ") + option.argument;
    // Pads the head to 21 columns so that the descriptions line up: "--level N" has 9 characters
    // and gets 12 blanks, while "--screenshot FILE.png" fills the column exactly. The max keeps
    // resize from cutting off a longer head.
    head.resize(std::max<size_t>(head.size(), 21), ' ');
    return "  " + head + " " + option.help + "\n";
}

// Reads the option at args[i] (and its value) into `options`; i then stands on the last argument
// it used.
bool takeOption(const std::vector<std::string>& args, size_t& i, DesktopOptions& options,
                std::string& error) {
    // The short form is replaced before the lookup, so the table needs only the long name.
    std::string name = args[i] == "-h" ? "--help" : args[i];
    std::string value;
    // Only the first '=' splits: "--size=720x1280" gives "--size" and "720x1280", and
    // "--save-dir=/a=b" keeps "/a=b" as its value. An argument that does not start with two dashes
    // is not split and is looked up whole.
    size_t equals = name.rfind("--", 0) == 0 ? name.find('=') : std::string::npos;
    if (equals != std::string::npos) {
        // The value has to be copied out first, because the resize below drops it from the name.
        value = name.substr(equals + 1);
        name.resize(equals);
    }
    const Option* option = findOption(name);
    if (!option) {
        error = "unknown option \"" + args[i] + "\"";
        return false;
    }
    // Tests for the '=' and not for a value, so that "--fps=" is refused as well as "--fps=1".
    if (!option->argument && equals != std::string::npos) {
        error = name + " takes no value";
        return false;
    }
    if (option->argument && equals == std::string::npos) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        // The next argument is the value even when it starts with a dash, which is what lets
        // "--map-offset -40" work. Moving i here makes the loop in parse go on behind the value.
        value = args[++i];
    }
    if (option->take(options, value, error))
        return true;
    // Handlers word their errors without a subject: "needs a non-empty path" becomes "--record
    // needs a non-empty path".
    error = name + " " + error;
    return false;
}

// What must hold between the options once all are read.
bool checkCombinations(DesktopOptions& options, std::string& error) {
    // The rules are tried from top to bottom and the first broken one is the only one reported, so
    // their order decides which message a line with several mistakes gets.
    if (!options.exportSavePath.empty() && !options.importSavePath.empty()) {
        error = "--export-save and --import-save cannot be used together";
        return false;
    }
    if (options.headless && !options.screenshotPath.empty()) {
        error = "--headless draws nothing, so it cannot take a --screenshot";
        return false;
    }
    // 0 stands for no level throughout these checks, since takeLevel accepts nothing below 1.
    if (options.hasAim && options.level == 0) {
        error = "--aim aims in a level: it needs --level N";
        return false;
    }
    if (options.drop > 0 && options.level == 0) {
        error = "--drop drops bubbles of a level: it needs --level N";
        return false;
    }
    // The error string is already filled in when this fails.
    if (!checkReplayOptions(options, error))
        return false;
    if (!options.bot.empty() && (options.level == 0 || !options.replayPath.empty())) {
        error = "--bot plays a level: it needs --level N (and no --replay)";
        return false;
    }
    if ((options.edit > 0 || options.preview > 0) && options.headless) {
        error = "--edit and --preview are drawn: they cannot run --headless";
        return false;
    }
    if (options.preview > 0 && options.screenshotPath.empty()) {
        error = "--preview draws a picture: it needs --screenshot FILE.png";
        return false;
    }
    // The bot ends its run itself; --frames is then only its frame cap.
    if (options.headless && !options.framesGiven && options.replayPath.empty() && options.bot.empty()) {
        error = "--headless needs --frames N";
        return false;
    }
    if (options.mapOffset != 0 && options.screen.empty()) {
        error = "--map-offset moves the level map's list: it needs --screen levelmap or gift";
        return false;
    }
    return true;
}

}  // namespace

// Built on the first call and kept, since findOption hands out pointers into it. An entry holds
// the name, the placeholder of its value, the help text and the handler; a null placeholder means
// that the option takes no value. The order here is the order in the help. A new option needs an
// entry here and, to show in the summary, a change in usage() as well.
const std::vector<DesktopOptions::Option>& DesktopOptions::table() {
    static const std::vector<Option> options = {
        {"--size", "WxH", "window size in pixels (default 540x960); its shape chooses the layout", takeSize},
        {"--save-dir", "DIR", "where the save data lives (default $XDG_DATA_HOME/bubble/)",
         takePath<&O::saveDir>},
        {"--assets", "FILE.zip", "reads the game data from this zip file alone, as from an APK",
         takePath<&O::assetsArchive>},
        {"--level", "N", "goes straight to level N through the loading screen", takeLevel},
        {"--aim", "X,Y", "with --level: holds a finger at design point X,Y once aiming is allowed", takeAim},
        {"--drop", "N", "with --level: fuzzballs, and N of the lowest bubbles fall", takeDrop},
        {"--seed", "N", "seeds the game's one random source", takeSeed},
        {"--headless", nullptr, "no window and no sound; needs --frames N", setFlag<&O::headless>},
        {"--frames", "N", "runs N frames and exits (0: until the window is closed)", takeFrames},
        {"--screenshot", "FILE.png", "renders --frames N frames off-screen (default 1) and writes a picture",
         takePath<&O::screenshotPath>},
        {"--demo", nullptr, "the engine's demo scene instead of the game", setFlag<&O::demo>},
        {"--demo-media", nullptr, "the engine's layouts and animations with the game's pictures",
         setFlag<&O::mediaDemo>},
        {"--fps", nullptr, "in the window: logs frame-time percentiles and draws per frame every 5 s",
         setFlag<&O::fps>},
        {"--screen", "NAME", "opens a screen or dialog (NAME below) with sample values, on a scratch save",
         takeScreen},
        {"--map-offset", "N", "with --screen: scrolls the level map's list N design units up", takeMapOffset},
        {"--renderer", "NAME", "draws with SDL's renderer (sdl, default) or OpenGL ES 2 as on Android (gles)",
         takeRenderer},
        {"--bot", "SKILL", "with --level N: the bot (beginner, average or strong) plays it, prints JSON",
         takeBot},
        {"--record", "FILE", "writes the run's input log (with --level N --seed S, or a --replay)",
         takePath<&O::recordPath>},
        {"--replay", "FILE", "plays a recorded input log again (in the window: watch it), prints JSON",
         takePath<&O::replayPath>},
        {"--edit", "N", "the level editor on level N (a new level when it has no source)", takeEdit},
        {"--preview", "N", "with --screenshot: a picture of level N's whole board", takePreview},
        {"--data-dir", "DIR", "a folder of game data read before the game's own (a level file there wins)",
         takePath<&O::dataDir>},
        {"--lint-levels", nullptr, "checks every shipped level file and exits", setFlag<&O::lintLevels>},
        {"--lint-level", "FILE", "checks one level file and exits", takePath<&O::lintLevelPath>},
        {"--export-save", "FILE", "writes the whole save as one JSON object and exits",
         takePath<&O::exportSavePath>},
        {"--import-save", "FILE", "checks FILE, replaces the save with it and exits",
         takePath<&O::importSavePath>},
        {"--help", nullptr, "prints this help and exits (also -h)", setFlag<&O::help>},
        {"--version", nullptr, "prints the program's version and exits", setFlag<&O::version>},
    };
    return options;
}

// Written by hand to show which options go together, which the table cannot tell. It names the
// program as "bubble" whatever file was started.
const char* DesktopOptions::usage() {
    return "usage: bubble [--size WxH] [--save-dir DIR] [--assets FILE.zip] [--level N [--aim X,Y] [--drop N]]\n"
           "              [--seed N] [--headless --frames N] [--screenshot FILE.png [--frames N]] [--frames N]\n"
           "              [--demo | --demo-media] [--screen NAME [--map-offset N]] [--fps]\n"
           "              [--renderer sdl|gles]\n"
           "       bubble [--save-dir DIR] --export-save FILE | --import-save FILE\n"
           "       bubble --level N --seed S [--headless --frames N] --record FILE\n"
           "       bubble [--headless] --replay FILE [--record FILE] [--screenshot FILE.png [--frames F]]\n"
           "       bubble [--headless] --level N [--seed S] --bot SKILL [--frames CAP]\n"
           "              [--screenshot FILE.png]\n"
           "       bubble --edit N | --preview N --screenshot FILE.png\n"
           "       bubble --lint-levels | --lint-level FILE\n";
}

namespace {

// The keys and the game controller, as the desktop's controls take them.
const char* keysHelp() {
    // Plain text that does not follow the key handling by itself: a key that changes has to be
    // changed here too.
    return "\n"
           "Keys in a level:\n"
           "  Left/Right or A/D     turn the aim (hold Shift to turn slowly); it starts straight up\n"
           "  Space or Enter        shoot\n"
           "  Tab                   swap the ready bubbles\n"
           "  1, 2, 3               use the bomb, the fireball, the rainbow\n"
           "  P or Escape           pause\n"
           "Keys elsewhere (menus, dialogs, the level map):\n"
           "  arrow keys            move the focus between the buttons shown\n"
           "  Enter or Space        press the focused button\n"
           "  Escape or Backspace   back\n"
           "  wheel, Page Up/Down   scroll the level map\n"
           "A game controller (plugged in at any time):\n"
           "  left stick or d-pad   aim in a level, move the focus elsewhere; the stick scrolls the map\n"
           "  a trigger held        aim slowly\n"
           "  A                     shoot; press the focused button; use the chosen prop\n"
           "  X                     swap the ready bubbles\n"
           "  shoulder buttons      choose a prop (then A uses it)\n"
           "  B                     back\n"
           "  Start                 pause\n";
}

// The names --screen takes, from the same list its parser checks.
std::string screensHelp() {
    // The level map and the gift box are left out of the list because the text below explains them
    // in its own words. The rest reads "result-win, result-lose, pause" and so on. A dialog added
    // to kScreens shows up here by itself, while the message in takeScreen spells its names out
    // separately.
    std::string dialogs;
    for (const char* screen : kScreens) {
        if (std::string(screen) != "levelmap" && std::string(screen) != "gift")
            dialogs += std::string(dialogs.empty() ? "" : ", ") + screen;
    }
    return "\n"
           "--screen NAME: levelmap (the level map), gift (the map with level 7's gift box) or a dialog\n"
           "over a level: " +
           dialogs + ".\n";
}

// The level editor's own keys, as its screen takes them.
const char* editorKeysHelp() {
    // Apart from keysHelp because helpText puts the keys for replays and the bot between the two.
    return "\n"
           "Keys in the level editor (--edit N):\n"
           "  arrow keys            move the cell cursor; Space or Enter paints there, Delete erases\n"
           "  [ and ]               choose the brush\n"
           "  Tab, + and -          choose a setting and step it (Shift: ten steps)\n"
           "  Ctrl+Z, Ctrl+Y        undo, redo\n"
           "  Ctrl+S                save the level's source and its level file\n"
           "  F5                    play-test the level as it stands, back in the editor at its end\n"
           "  F6, T                 measure with the bot (Shift+F6: 20 seeds); take its star thresholds\n"
           "  wheel, Page Up/Down   scroll the board\n";
}

}  // namespace

const char* DesktopOptions::helpText() {
    // The text is put together once, on the first call. It must be static because the caller gets
    // a pointer into it, which a local string would leave dangling.
    static const std::string text = [] {
        std::string help = std::string(usage()) + "\n";
        for (const Option& option : table())
            help += helpLine(option);
        // Starting from a std::string makes each + that follows a joining of strings; keysHelp()
        // and a literal are both character pointers and could not be added to each other.
        return help + screensHelp() +
               "\n"
               "A value follows its option, or joins it with '=' (--size=720x1280).\n"
               "In the window: the left mouse button is the finger, Escape or Backspace the back key,\n"
               "F11 full screen on and off. The window opens as it was left (size, place, full screen;\n"
               "kept in $XDG_CONFIG_HOME/bubble/window.conf); --size wins.\n" +
               keysHelp() +
               "\nWatching a replay or the bot in the window: Space pauses, '.' steps a frame, '-' and '+'\n"
               "halve and double the speed (x0.25 to x8), Escape stops. In a level started with --level or\n"
               "from the editor, F5 starts it again (with its files as they are on disk).\n" +
               editorKeysHelp();
    }();
    return text.c_str();
}

// Supplies the full stop and the line end, so error texts are written without them: "--seed needs
// a value" gives bubble: --seed needs a value. Try 'bubble --help'.
std::string DesktopOptions::errorLine(const std::string& error) {
    return "bubble: " + error + ". Try 'bubble --help'.\n";
}

// Leaves out argv[0], which is the program's own name, and hands the rest to the other overload,
// so both apply the same rules. Without arguments the list is empty and the defaults stand.
bool DesktopOptions::parse(int argc, char** argv, DesktopOptions& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parse(args, out, error);
}

bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    DesktopOptions options;
    // takeOption may move i on to the value it used. For "--level 7 --fps" i is 0, becomes 1
    // inside the call, and the loop's own step brings it to 2.
    for (size_t i = 0; i < args.size(); ++i) {
        if (!takeOption(args, i, options, error))
            return false;
    }
    // Runs after the last argument, so the order in which options are typed does not matter to
    // these rules.
    if (!checkCombinations(options, error))
        return false;
    // A picture needs at least one frame. This covers a --frames 0 that was typed as well as a
    // count left at 0, and leaves framesGiven as the command line set it.
    if (!options.screenshotPath.empty() && options.frames == 0)
        options.frames = 1;
    out = options;
    return true;
}
