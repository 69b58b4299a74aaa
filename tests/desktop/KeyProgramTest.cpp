// The desktop program with keys pushed into SDL's queue (BUBBLE_KEY_SCRIPT) on the dummy video
// driver: a run recorded with keys plays back headless to the same result, and the window opens
// as it was left.
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/InputLog.h"
#include "storage/TempFolder.h"
#include "tests/desktop/ProgramRun.h"

namespace {

using programtest::field;
using programtest::ProgramRun;

class KeyProgramTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::makeTempFolder(); }

    // The program in a window on SDL's dummy driver, its settings folder inside the test folder.
    ProgramRun run(const std::string& arguments, const std::string& keys = "") {
        return programtest::runProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" +
                                           folder_ + "config' BUBBLE_KEY_SCRIPT='" + keys + "'",
                                       arguments, folder_);
    }

    std::string path(const std::string& name) const { return "'" + folder_ + name + "'"; }
    std::string settingsFile() const { return folder_ + "config/bubble/window.conf"; }

    std::string folder_;
};

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(KeyProgramTest, ARunRecordedWithKeysReplaysToTheSameHash) {
    // Level 8 plays at once (no tutorial): turn left and shoot, turn right and shoot with Enter,
    // swap, put the bomb on the bubble and shoot it.
    const std::string keys = "250-280:Left 300:Space 420-440:Right 470:Return 560:Tab 600:1 640:Space";
    const ProgramRun played = run("--level 8 --seed 5 --frames 760 --size 360x640 --save-dir " +
                                      path("save") + " --record " + path("keys.log"),
                                  keys);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(field(played.out, "shots_used"), "3") << played.out;

    const ProgramRun replayed = run("--headless --replay " + path("keys.log"));
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(field(replayed.out, "hash"), field(played.out, "hash"));
    EXPECT_EQ(replayed.out, played.out);

    // What the keys did is in the log as the finger's touches: no key reaches the game itself.
    engine::InputLog log;
    std::string error;
    ASSERT_TRUE(engine::InputLog::parse(testsupport::readFile(folder_ + "keys.log"), log, error)) << error;
    int downs = 0;
    for (const engine::InputLogEvent& event : log.events) {
        downs += event.kind == engine::InputKind::Began;
        EXPECT_NE(event.kind, engine::InputKind::Back);
    }
    EXPECT_GE(downs, 4) << "two aims, the launcher, the prop slot, the bomb's aim";
}

// The window opens at the size it was left with, full screen again when it was (keeping the
// window's size to go back to), and is remembered so; --size wins over the file.
TEST_F(KeyProgramTest, TheWindowOpensAsItWasLeftAndTheCommandLineSizeWins) {
    const struct {
        const char* file;
        const char* arguments;
        const char* remembered;
    } cases[] = {
        {"size 400x700\nfullscreen no\n", "", "size 400x700\n"},
        {"size 400x700\nfullscreen yes\n", "", "size 400x700\n"},
        {"size 400x700\nfullscreen yes\n", "", "fullscreen yes\n"},
        {"size 400x700\nfullscreen no\n", "--size 500x800", "size 500x800\n"},
    };
    std::system(("mkdir -p '" + folder_ + "config/bubble'").c_str());
    for (const auto& c : cases) {
        testsupport::writeFile(settingsFile(), c.file);
        const ProgramRun plain = run(std::string("--frames 3 ") + c.arguments + " --save-dir " + path("save"));
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_NE(testsupport::readFile(settingsFile()).find(c.remembered), std::string::npos)
            << c.file << c.arguments << " -> " << testsupport::readFile(settingsFile());
    }
}

TEST_F(KeyProgramTest, ADamagedWindowSettingsFileGivesTheDefaultsAndOneLogLine) {
    std::system(("mkdir -p '" + folder_ + "config/bubble'").c_str());
    testsupport::writeFile(settingsFile(), "size 99999x-3\nfullscreen perhaps\n");
    const ProgramRun run1 = run("--frames 3 --save-dir " + path("save"));
    ASSERT_EQ(run1.status, 0) << run1.err;
    EXPECT_EQ(count(run1.err + run1.out, "window settings"), 1u) << run1.err;
    // The window opened at the default size, and is remembered so from now on.
    EXPECT_NE(testsupport::readFile(settingsFile()).find("size 540x960\n"), std::string::npos)
        << testsupport::readFile(settingsFile());
}

}  // namespace

#endif
