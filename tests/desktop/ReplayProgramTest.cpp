// The desktop program records a level run's input and plays it back in another process to the
// same result, and refuses a log that is malformed or belongs to another level file.
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/InputLog.h"
#include "storage/TempFolder.h"
#include "tests/desktop/ProgramRun.h"

namespace {

using programtest::field;
using programtest::ProgramRun;

class ReplayProgramTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::makeTempFolder(); }

    ProgramRun run(const std::string& arguments) {
        return programtest::runProgram("SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy", arguments,
                                       folder_);
    }

    std::string path(const std::string& name) const { return "'" + folder_ + name + "'"; }

    // The header of a real recording of level 2 with seed 5 and the touches of `shots` shots,
    // spread over the board, one every 150 frames once the level lets the player aim.
    engine::InputLog scriptedLog(int shots) {
        const ProgramRun base = run("--headless --level 2 --seed 5 --frames 10 --save-dir " + path("save") +
                                    " --record " + path("base.log"));
        EXPECT_EQ(base.status, 0) << base.err;
        engine::InputLog log;
        std::string error;
        EXPECT_TRUE(engine::InputLog::parse(testsupport::readFile(folder_ + "base.log"), log, error))
            << error;
        const float xs[] = {60, 650, 200, 520, 360, 120, 600, 280, 440, 20, 700};
        const float ys[] = {900, 700, 1000, 600, 800};
        for (int n = 0; n < shots; ++n) {
            const unsigned frame = 400 + 150 * static_cast<unsigned>(n);
            const engine::InputKind phases[] = {engine::InputKind::Began, engine::InputKind::Moved,
                                                engine::InputKind::Ended};
            for (unsigned p = 0; p < 3; ++p) {
                engine::InputLogEvent event;
                event.frame = frame + p;
                event.kind = phases[p];
                event.x = xs[n % 11];
                event.y = ys[n % 5];
                log.events.push_back(event);
            }
        }
        log.frames = 400 + 150 * static_cast<unsigned>(shots) + 300;
        return log;
    }

    void write(const std::string& name, const std::string& text) {
        testsupport::writeFile(folder_ + name, text);
    }

    std::string folder_;
};

}  // namespace

TEST_F(ReplayProgramTest, ARecordedRunReplaysToTheSameHashInAnotherProcess) {
    // More attempts than the level has shots: a touch released while the grid scrolls fires
    // nothing, and the level is played to its end (the revive offer). How many shots that takes
    // is the level's own budget, which its designers tune, so only "some were fired and none is
    // left" is checked here.
    const engine::InputLog script = scriptedLog(40);
    write("script.log", script.toText());
    const ProgramRun first =
        run("--headless --replay " + path("script.log") + " --record " + path("rec.log"));
    ASSERT_EQ(first.status, 0) << first.err;
    const ProgramRun again = run("--headless --replay " + path("rec.log"));
    const ProgramRun third = run("--headless --replay " + path("rec.log"));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(third.out, first.out);
    EXPECT_GT(std::atoi(field(first.out, "shots_used").c_str()), 0) << first.out;
    EXPECT_EQ(field(first.out, "shots_left"), "0") << first.out;
    EXPECT_EQ(field(first.out, "ended"), "true") << first.out;
    EXPECT_EQ(field(first.out, "frames"), std::to_string(script.frames));
    EXPECT_EQ(field(first.out, "skill"), "null");
    EXPECT_EQ(field(first.out, "hash").size(), 18u) << first.out;  // sixteen digits in quotes

    // The recording holds the input exactly as it was given, and the save the run started from.
    engine::InputLog recorded;
    std::string error;
    ASSERT_TRUE(engine::InputLog::parse(testsupport::readFile(folder_ + "rec.log"), recorded, error))
        << error;
    EXPECT_EQ(recorded.events, script.events);
    EXPECT_EQ(recorded.headers(), script.headers());
    EXPECT_TRUE(recorded.hasHeader("save"));

    // The hash is of the board: the same touches with other ready bubbles end elsewhere.
    engine::InputLog otherSeed = script;
    otherSeed.setHeader("seed", "6");
    write("seed6.log", otherSeed.toText());
    const ProgramRun other = run("--headless --replay " + path("seed6.log"));
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(field(other.out, "hash"), field(first.out, "hash"));
}

TEST_F(ReplayProgramTest, RefusesALogOfAnotherLevelFileOrAMalformedOne) {
    const engine::InputLog script = scriptedLog(1);
    struct Case {
        std::string name;
        std::string text;
        std::string reason;
    };
    engine::InputLog changedFile = script;
    changedFile.setHeader("level-file", "fnv1a64:0123456789abcdef");
    engine::InputLog otherLevel = script;
    otherLevel.setHeader("level", "3");
    engine::InputLog noSize = script;
    noSize.setHeader("size", "wide");
    engine::InputLog brokenSave = script;
    brokenSave.setHeader("save", "{\"UNLOCK_LEVEL\": ");
    std::string cutShort = script.toText();
    cutShort.resize(cutShort.rfind("end "));
    const std::vector<Case> cases = {
        {"changed.log", changedFile.toText(),
         "recorded on another version of EmigratedLeve/Level_2.json (the log has fnv1a64:0123456789abcdef"},
        {"other-level.log", otherLevel.toText(), "recorded on another version of EmigratedLeve/Level_3.json"},
        {"no-size.log", noSize.toText(), "no screen size"},
        {"cut-short.log", cutShort, "no end line"},
        {"broken-save.log", brokenSave.toText(), "the save in its header does not read"},
    };
    for (const Case& c : cases) {
        write(c.name, c.text);
        const ProgramRun refused = run("--headless --replay " + path(c.name));
        EXPECT_EQ(refused.status, 2) << c.name;
        EXPECT_EQ(refused.out, "") << c.name << ": no result for a refused replay";
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << c.name << "\n" << refused.err;
    }
    write("too-long.log", "bubble-input-log 1\nlevel 2\nframe-time 0x1.111112p-6\nevents\nend 4294967295\n");
    const ProgramRun tooLong = run("--headless --replay " + path("too-long.log"));
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_NE(tooLong.err.find("at most 100000000 frames"), std::string::npos) << tooLong.err;
    const ProgramRun missing = run("--headless --replay " + path("none.log"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

// A level with no file is refused before anything starts, however it is asked for: it would be an
// empty board that never ends.
TEST_F(ReplayProgramTest, ALevelWithNoFileIsRefused) {
    for (const std::string& arguments :
         {std::string("--headless --level 9999 --frames 10"), std::string("--headless --level 9999 --bot average"),
          "--headless --level 9999 --seed 1 --frames 10 --save-dir " + path("save") + " --record " + path("run.log")}) {
        const ProgramRun refused = run(arguments);
        EXPECT_EQ(refused.status, 2) << arguments;
        EXPECT_EQ(refused.out, "") << arguments;
        EXPECT_NE(refused.err.find("level 9999 cannot be played: there is no level file "
                                   "EmigratedLeve/Level_9999.json"),
                  std::string::npos)
            << arguments << "\n" << refused.err;
    }
    EXPECT_EQ(testsupport::readFile(folder_ + "run.log"), "");
}

#endif
