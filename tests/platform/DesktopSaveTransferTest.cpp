// The desktop program's save export and import, run as a player would: the real program, with a
// video driver that cannot open any window, so a transfer that started the game would fail.
#ifdef BUBBLE_DESKTOP_PROGRAM

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "storage/TempFolder.h"

namespace {

// The tests and the program share state through files: a test fills a key-value store, runs the
// program on its folder through the shell, then compares the JSON and store files left behind.
// Each run yields its exit status with the captured standard output and error text, which the
// assertions print on failure. A store opened by a test must be flushed and closed before the next
// run reads it.
struct ProgramRun {
    int status;
    std::string out, err;
};

// The folder must end in a slash, since file names are appended directly. Arguments reach the
// shell as they are, so callers put paths in single quotes. Each run in a folder overwrites the
// previous output files, which is why their text is read into the result here.
ProgramRun runProgram(const std::string& folder, const std::string& arguments) {
    const std::string out = folder + "stdout.txt", err = folder + "stderr.txt";
    std::string command = "SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy '" +
                          std::string(BUBBLE_DESKTOP_PROGRAM) + "' " + arguments + " >'" + out + "' 2>'" +
                          err + "'";
    int status = std::system(command.c_str());
    // WEXITSTATUS gives 0 to 255, so -1 cannot be mistaken for an exit code; it marks a command
    // that did not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readFile(out),
            testsupport::readFile(err)};
}

// Leaves out names starting with a dot, which covers the "." and ".." entries. A folder that
// cannot be opened gives an empty set.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
        if (entry->d_name[0] != '.')
            names.insert(entry->d_name);
    }
    if (dir)
        ::closedir(dir);
    return names;
}

TEST(DesktopSaveTransferTest, ExportImportExportGivesTheSameFileAndABadFileIsRefused) {
    const std::string folder = testsupport::makeTempFolder();
    const std::string oldSave = folder + "old/", newSave = folder + "new/";
    // Just the old folder is made here; the import further down has to succeed with a new/ folder
    // that does not exist yet.
    ASSERT_EQ(::mkdir(oldSave.c_str(), 0755), 0);
    {
        // The inner block destroys the store before the program opens the same database.
        engine::KeyValueStore store(oldSave + "UserDefault.sqlite");
        store.setStringForKey("UNLOCK_LEVEL", "MTI=");
        store.setFloatForKey("SOUND_VOLUME_PERCENT", 0.1f);
        store.setBoolForKey("MUSIC_ON", false);
        ASSERT_TRUE(store.flush());
    }

    ProgramRun exported =
        runProgram(folder, "--save-dir '" + oldSave + "' --export-save '" + folder + "first.json'");
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("exported 3 keys"), std::string::npos) << exported.out;
    ProgramRun imported =
        runProgram(folder, "--save-dir '" + newSave + "' --import-save '" + folder + "first.json'");
    ASSERT_EQ(imported.status, 0) << imported.err;
    ProgramRun again =
        runProgram(folder, "--save-dir '" + newSave + "' --export-save '" + folder + "second.json'");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string first = testsupport::readFile(folder + "first.json");
    // 0.1f is about 0.10000000149, and nine significant digits are enough to read the same float
    // back, so the second export can match byte for byte.
    EXPECT_NE(first.find("\"SOUND_VOLUME_PERCENT\": {\"float\": 0.100000001}"), std::string::npos) << first;
    EXPECT_EQ(testsupport::readFile(folder + "second.json"), first);
    // Nothing of the game ran: no analytics log, no other file beside the store.
    for (const std::string& name : filesIn(newSave))
        EXPECT_EQ(name.rfind("UserDefault.sqlite", 0), 0u) << name;

    // Half of the text lacks the closing brace of the outer object, so it cannot parse.
    testsupport::writeFile(folder + "cut.json", first.substr(0, first.size() / 2));
    const std::string storeBefore = testsupport::readFile(newSave + "UserDefault.sqlite");
    ProgramRun refused =
        runProgram(folder, "--save-dir '" + newSave + "' --import-save '" + folder + "cut.json'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("cut.json: not valid JSON at byte"), std::string::npos) << refused.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing the raw database bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(testsupport::readFile(newSave + "UserDefault.sqlite") == storeBefore);
    ProgramRun after =
        runProgram(folder, "--save-dir '" + newSave + "' --export-save '" + folder + "third.json'");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(testsupport::readFile(folder + "third.json"), first);
}

// A one-key file must not wipe the rest for good: the replaced save is kept beside it, and
// importing that backup (the very file the next backup replaces) brings everything back.
TEST(DesktopSaveTransferTest, AnImportKeepsTheReplacedSaveAndImportingItUndoesTheImport) {
    const std::string folder = testsupport::makeTempFolder();
    const std::string save = folder + "save/";
    ASSERT_EQ(::mkdir(save.c_str(), 0755), 0);
    {
        engine::KeyValueStore store(save + "UserDefault.sqlite");
        store.setIntegerForKey("UNLOCK_LEVEL", 12);
        store.setStringForKey("USER_GOLD", "MTUw");
        ASSERT_TRUE(store.flush());
    }
    const std::string exportSave = "--save-dir '" + save + "' --export-save ";
    ASSERT_EQ(runProgram(folder, exportSave + "'" + folder + "before.json'").status, 0);
    // The key is one the save lacks, so the import can show whether it merges or replaces.
    testsupport::writeFile(folder + "one.json", "{\"SOUND_ON\": {\"bool\": false}}");

    const ProgramRun imported = runProgram(folder, "--save-dir '" + save + "' --import-save '" + folder + "one.json'");
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string backup = save + "UserDefault.sqlite.before-import.json";
    EXPECT_NE(imported.out.find("the save it replaced is kept in " + backup), std::string::npos) << imported.out;
    EXPECT_EQ(testsupport::readFile(backup), testsupport::readFile(folder + "before.json"));
    // The missing key proves a replacement, not a merge. The temporary store is destroyed at the
    // end of this statement, before the next run.
    EXPECT_FALSE(engine::KeyValueStore(save + "UserDefault.sqlite").hasKey("UNLOCK_LEVEL"));

    // The input path is also where this import puts its own backup, so the old content must be
    // read before it is overwritten.
    const ProgramRun undone = runProgram(folder, "--save-dir '" + save + "' --import-save '" + backup + "'");
    ASSERT_EQ(undone.status, 0) << undone.err;
    ASSERT_EQ(runProgram(folder, exportSave + "'" + folder + "after.json'").status, 0);
    EXPECT_EQ(testsupport::readFile(folder + "after.json"), testsupport::readFile(folder + "before.json"));
    // One backup: now it holds the save the undo replaced.
    EXPECT_NE(testsupport::readFile(backup).find("SOUND_ON"), std::string::npos);
}

}  // namespace

#endif
