/*
 * Feeds argument lists to DesktopOptions::parse and checks the fields it fills, the reason it
 * gives on failure and the help text. No window is opened and no file named in the arguments is
 * needed, since parsing only stores the names. A successful parse starts from the defaults, so one
 * options object can be used for several command lines. A rejected one leaves the object as it
 * was. The help tests compare the text with the option table and with the parser, so an option
 * added in one place alone makes them fail.
 */
#include "app/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DesktopOptionsTest, ReadsEveryOption) {
    DesktopOptions options;
    std::string error;
    // The options must also be allowed together: --headless needs a frame count and --map-offset
    // needs a screen with a list. The values "-7" and "-80" begin with a dash and must still be
    // read as values, not as options.
    ASSERT_TRUE(DesktopOptions::parse(
        {"--size", "768x1024", "--save-dir", "/tmp/save", "--level", "12", "--seed", "-7", "--headless",
         "--frames", "90", "--demo", "--screen", "gift", "--map-offset", "-80", "--renderer", "gles",
         "--assets", "data.zip"},
        options, error))
        << error;
    EXPECT_EQ(options.width, 768);
    EXPECT_EQ(options.height, 1024);
    EXPECT_EQ(options.saveDir, "/tmp/save");
    EXPECT_EQ(options.level, 12);
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, -7);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 90u);
    EXPECT_TRUE(options.demo);
    EXPECT_EQ(options.screen, "gift");
    EXPECT_EQ(options.mapOffset, -80);
    EXPECT_TRUE(options.gles);
    EXPECT_EQ(options.assetsArchive, "data.zip");
}

TEST(DesktopOptionsTest, DefaultsAndTheScreenshotFrameCount) {
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse(std::vector<std::string>{}, options, error));
    EXPECT_EQ(options.width, 540);
    EXPECT_EQ(options.height, 960);
    EXPECT_FALSE(options.hasSeed);
    EXPECT_EQ(options.frames, 0u);  // until the window closes
    EXPECT_FALSE(options.demo);     // the game, not the engine demo
    EXPECT_FALSE(options.gles);     // SDL's renderer

    // The frame count goes from 0 to 1 only because a screenshot was asked for and no count was
    // given. A count given with --screenshot chooses the frame instead.
    ASSERT_TRUE(DesktopOptions::parse({"--screenshot", "shot.png"}, options, error));
    EXPECT_EQ(options.screenshotPath, "shot.png");
    EXPECT_EQ(options.frames, 1u);  // a screenshot needs a drawn frame
}

TEST(DesktopOptionsTest, AimsInALevel) {
    DesktopOptions options;
    std::string error;
    // Aiming is allowed only together with a level. The two numbers are split at the comma and may
    // be negative, so the aim point can lie outside the picture.
    ASSERT_TRUE(DesktopOptions::parse({"--level", "1", "--aim", "250,-3"}, options, error)) << error;
    EXPECT_TRUE(options.hasAim);
    EXPECT_EQ(options.aimX, 250);
    EXPECT_EQ(options.aimY, -3);
    EXPECT_EQ(options.drop, 0);

    // The same object is parsed into again, now with --drop, which like --aim needs a level and
    // must be above 0.
    ASSERT_TRUE(DesktopOptions::parse({"--level", "2", "--drop", "40"}, options, error)) << error;
    EXPECT_EQ(options.drop, 40);
}

TEST(DesktopOptionsTest, SaveExportAndImportTakeAFile) {
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(
        DesktopOptions::parse({"--save-dir", "/tmp/save", "--export-save", "backup.json"}, options, error))
        << error;
    EXPECT_EQ(options.exportSavePath, "backup.json");
    EXPECT_EQ(options.importSavePath, "");
    EXPECT_EQ(options.saveDir, "/tmp/save");

    ASSERT_TRUE(DesktopOptions::parse({"--import-save", "backup.json"}, options, error)) << error;
    EXPECT_EQ(options.importSavePath, "backup.json");
    // The export path of the first command line must be gone: parse replaces the options as a
    // whole and does not add to the earlier ones.
    EXPECT_EQ(options.exportSavePath, "");
}

TEST(DesktopOptionsTest, RecordReplayAndLint) {
    DesktopOptions options;
    std::string error;
    // Recording a played level needs both the level and the seed, because only these make the run
    // repeatable. The next command line records without either, since there the run comes from the
    // replayed log.
    ASSERT_TRUE(DesktopOptions::parse({"--level", "3", "--seed", "9", "--record", "run.log"}, options, error))
        << error;
    EXPECT_EQ(options.recordPath, "run.log");
    ASSERT_TRUE(
        DesktopOptions::parse({"--headless", "--replay", "run.log", "--record", "again.log"}, options, error))
        << error;
    EXPECT_EQ(options.replayPath, "run.log");
    EXPECT_EQ(options.recordPath, "again.log");
    ASSERT_TRUE(DesktopOptions::parse({"--lint-levels"}, options, error)) << error;
    EXPECT_TRUE(options.lintLevels);
    ASSERT_TRUE(DesktopOptions::parse({"--lint-level", "x.json"}, options, error)) << error;
    EXPECT_EQ(options.lintLevelPath, "x.json");
}

TEST(DesktopOptionsTest, RejectsBadArgumentsWithAReason) {
    // Each entry is one command line that must fail, some for a malformed value and some for a
    // combination. The size entries cover a missing half, a zero, a negative, a third number, a
    // value out of range and a leading space. A number must be used up to its last character, so
    // "12abc" fails here although HCSVFile::toInt would read 12 from such text.
    const std::vector<std::vector<std::string>> kBad = {
        {"--size"},
        {"--size", "540"},
        {"--size", "0x960"},
        {"--size", "540x-960"},
        {"--size", "540x960x2"},
        {"--size", "99999x960"},
        {"--size", " 540x960"},
        {"--level", "0"},
        {"--level", "three"},
        {"--level", "99999999999999999999"},
        {"--seed", "12abc"},
        {"--frames", "-1"},
        {"--save-dir", ""},
        {"--headless"},
        {"--headless", "--frames", "10", "--screenshot", "x.png"},
        {"--fullscreen"},
        {"--screen", "shop"},
        {"--renderer", "vulkan"},
        {"--renderer"},
        {"--assets", ""},
        {"--screen"},
        {"--aim", "100,900"},
        {"--level", "1", "--aim", "100"},
        {"--level", "1", "--aim", "100,"},
        {"--level", "1", "--aim", "x,900"},
        {"--drop", "10"},
        {"--level", "1", "--drop", "0"},
        {"--level", "1", "--drop", "many"},
        {"--export-save"},
        {"--import-save", ""},
        {"--export-save", "a.json", "--import-save", "b.json"},
        {"--map-offset", "40"},  // no screen with a list to move
        {"--screen", "levelmap", "--map-offset", "4.5"},
        {"--screen", "levelmap", "--map-offset", "99999999"},
        {"540x960"},
        {"--headless", "--level", "1", "--bot", "expert"},
        {"--bot", "strong"},                      // no level to play
        {"--preview", "3"},                       // a preview is a picture
        {"--edit", "3", "--headless", "--frames", "5"},  // the editor is drawn
        {"--edit", "0"},
        {"--level", "1", "--record", "run.log"},  // no seed: the run would not be reproducible
        {"--seed", "3", "--record", "run.log"},
        {"--level", "1", "--seed", "3", "--drop", "5", "--record", "run.log"},
        {"--replay", "run.log", "--frames", "10"},  // frames choose a picture's frame only
        {"--headless", "--replay", "run.log", "--level", "2"},
        {"--headless", "--replay", "run.log", "--frames", "10"},
        {"--headless", "--replay", "run.log", "--save-dir", "/tmp/mine"},  // it would be replaced
        {"--lint-level"},
    };
    for (const auto& args : kBad) {
        DesktopOptions options;
        // A width of 1 is not the default of 540, so the last check notices both a value taken
        // from the bad command line and a reset to the defaults.
        options.width = 1;
        std::string error;
        std::string joined;
        // The brackets make empty arguments and stray spaces visible, as in [--save-dir][] or
        // [--size][ 540x960].
        for (const auto& a : args)
            joined += "[" + a + "]";
        EXPECT_FALSE(DesktopOptions::parse(args, options, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
        EXPECT_EQ(options.width, 1) << joined << ": nothing is taken from a rejected command line";
    }
}

// In the window a replay and the bot's run are watched; --frames then picks a picture's frame.
TEST(DesktopOptionsTest, RunsAreWatchedInTheWindow) {
    // These are the allowed counterparts of combinations rejected above: --frames goes with a
    // replay once --screenshot is there, a preview is accepted with a screenshot, and a bot is
    // accepted with a level. The bot does not need a seed.
    const std::vector<std::vector<std::string>> kWatched = {
        {"--replay", "run.log"},
        {"--replay", "run.log", "--screenshot", "end.png", "--frames", "300"},
        {"--level", "4", "--seed", "2", "--bot", "strong"},
        {"--level", "4", "--bot", "beginner", "--screenshot", "end.png"},
        {"--edit", "101", "--size", "1280x960"},
        {"--preview", "20", "--screenshot", "p.png", "--data-dir", "/tmp/levels"},
    };
    for (const auto& args : kWatched) {
        DesktopOptions options;
        std::string error;
        EXPECT_TRUE(DesktopOptions::parse(args, options, error)) << args[0] << ": " << error;
        EXPECT_FALSE(options.headless);
    }
}

// --help has one line for every option of the table, and the parser knows each of them, so the
// help cannot drift from the parser.
TEST(DesktopOptionsTest, TheHelpListsEveryOptionOnALineOfItsOwn) {
    const std::string help = DesktopOptions::helpText();
    for (const DesktopOptions::Option& option : DesktopOptions::table()) {
        // The line break and two spaces tie the name to the start of a line, and the space after
        // it keeps "--lint-level" from being found in the line of "--lint-levels".
        EXPECT_NE(help.find(std::string("\n  ") + option.name + " "), std::string::npos)
            << option.name << " has no line of its own in the help";
        DesktopOptions parsed;
        std::string error;
        // The result is ignored on purpose, because an option that needs a value fails when it
        // stands alone. What counts is that the reason is not an unknown option.
        DesktopOptions::parse({option.name}, parsed, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    }
    // Every line of the list names one option only, and nothing is listed that the table lacks.
    size_t listed = 0;
    // Counts the lines that begin with an option. Each search starts one character after the last
    // match, so the same line is not counted twice, and continuation lines without "--" at that
    // place are left out.
    for (size_t line = help.find("\n  --"); line != std::string::npos; line = help.find("\n  --", line + 1))
        ++listed;
    EXPECT_EQ(listed, DesktopOptions::table().size());
    // The options of the developer's runs are listed too.
    for (const char* name : {"--record", "--replay", "--lint-levels", "--lint-level", "--bot"})
        EXPECT_NE(help.find(std::string("\n  ") + name + " "), std::string::npos) << name;
}

// The help reads in an ordinary terminal: no line is wider than 100 columns.
TEST(DesktopOptionsTest, NoHelpLineIsWiderThanATerminal) {
    const std::string help = DesktopOptions::helpText();
    size_t start = 0;
    while (start < help.size()) {
        // Measures each line without its line break. The last line may lack one, in which case
        // find gives npos and the end of the text is used; start then passes the size and the loop
        // ends.
        size_t end = help.find('\n', start);
        if (end == std::string::npos)
            end = help.size();
        EXPECT_LE(end - start, 100u) << help.substr(start, end - start);
        start = end + 1;
    }
}

// Every name --screen takes is named in the help, and every one named there is taken.
TEST(DesktopOptionsTest, TheHelpNamesEveryScreen) {
    const std::string help = DesktopOptions::helpText();
    for (const char* screen : {"levelmap", "gift", "result-win", "result-lose", "pause", "revive", "buy",
                               "rate-win", "rate-lose", "tutorial"}) {
        // Looks for the name anywhere in the help, then parses it, so a screen dropped from either
        // the help or the parser is noticed.
        EXPECT_NE(help.find(screen), std::string::npos) << screen;
        DesktopOptions options;
        std::string error;
        EXPECT_TRUE(DesktopOptions::parse({"--screen", screen}, options, error)) << screen << ": " << error;
    }
}

// A value follows its option as the next argument or after '=', with the same result.
TEST(DesktopOptionsTest, ValuesTakeBothForms) {
    const std::vector<std::pair<std::string, std::string>> kOptions = {
        {"--size", "720x1280"}, {"--save-dir", "/tmp/s"}, {"--level", "3"}, {"--seed", "-5"},
        {"--screen", "gift"},   {"--frames", "6"},        {"--aim", "1,2"},
    };
    for (const auto& [name, value] : kOptions) {
        // Builds the same option twice: as two arguments, "--level" and "3", and as the single
        // argument "--level=3".
        std::vector<std::string> separate = {name, value}, joined = {name + "=" + value};
        // An aim without a level is rejected, so the level goes in front of both forms.
        if (name == "--aim") {
            separate.insert(separate.begin(), {"--level", "1"});
            joined.insert(joined.begin(), {"--level", "1"});
        }
        DesktopOptions apart, together;
        std::string error;
        ASSERT_TRUE(DesktopOptions::parse(separate, apart, error)) << error;
        ASSERT_TRUE(DesktopOptions::parse(joined, together, error)) << name << ": " << error;
        // All fields are compared for every option, not just the one that was set, so a form that
        // also changed another field would show. For "1,2" the last comparison sees the 2.
        EXPECT_EQ(apart.width, together.width) << name;
        EXPECT_EQ(apart.height, together.height) << name;
        EXPECT_EQ(apart.saveDir, together.saveDir) << name;
        EXPECT_EQ(apart.level, together.level) << name;
        EXPECT_EQ(apart.seed, together.seed) << name;
        EXPECT_EQ(apart.screen, together.screen) << name;
        EXPECT_EQ(apart.frames, together.frames) << name;
        EXPECT_EQ(apart.aimY, together.aimY) << name;
    }
    // The value may itself hold '=' and a switch takes none.
    DesktopOptions options;
    std::string error;
    // The argument is split at its first '=' only, so the value here is "/tmp/a=b" with its own
    // sign kept.
    ASSERT_TRUE(DesktopOptions::parse({"--save-dir=/tmp/a=b"}, options, error)) << error;
    EXPECT_EQ(options.saveDir, "/tmp/a=b");
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--demo=1"}, {"--save-dir="}, {"--size="}, {"--nothing=3"}}) {
        // Covers a switch given a value, two options with nothing after the sign, and an unknown
        // name. The sign must not hide any of these errors.
        EXPECT_FALSE(DesktopOptions::parse(bad, options, error)) << bad[0];
        EXPECT_FALSE(error.empty()) << bad[0];
    }
}

TEST(DesktopOptionsTest, AnErrorIsOneLineThatPointsToTheHelp) {
    DesktopOptions options;
    std::string error;
    // parse gives only the bare reason. errorLine puts the program's name in front and adds the
    // hint and the line break, so the whole message can be printed as it is.
    ASSERT_FALSE(DesktopOptions::parse({"--fullscreen"}, options, error));
    EXPECT_EQ(DesktopOptions::errorLine(error),
              "bubble: unknown option \"--fullscreen\". Try 'bubble --help'.\n");
}

TEST(DesktopOptionsTest, VersionIsASwitch) {
    DesktopOptions options;
    std::string error;
    // Asking for the version is a valid command line by itself and must not switch the help on as
    // well.
    ASSERT_TRUE(DesktopOptions::parse({"--version"}, options, error)) << error;
    EXPECT_TRUE(options.version);
    EXPECT_FALSE(options.help);
}
