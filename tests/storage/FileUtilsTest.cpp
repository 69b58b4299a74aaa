/*
 * Runs file lookup, whole-file reads and the choice of the writable folder against real files in a
 * fresh temporary folder. The fixture builds two sibling folders that share one file name with
 * different text, so the text that comes back tells which folder was used. FileUtils is one shared
 * instance, so it is destroyed and fetched anew for each test, and search paths set by one test do
 * not reach the next. Log lines go through a process-wide sink into the fixture, where a test can
 * count them.
 */
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "storage/TempFolder.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names are appended to root_ without a separator, so the helper's result has to end in a
        // slash.
        root_ = testsupport::makeTempFolder();
        first_ = root_ + "first";
        second_ = root_ + "second";
        ::mkdir(first_.c_str(), 0755);
        ::mkdir(second_.c_str(), 0755);
        testsupport::writeFile(first_ + "/both.txt", "from first");
        testsupport::writeFile(second_ + "/both.txt", "from second");
        testsupport::writeFile(second_ + "/only_second.txt", "second only");
        // Drops an instance left from earlier in the process, so the test starts with no search
        // paths.
        FileUtils::destroyInstance();
        files_ = FileUtils::getInstance();
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink captured this fixture's pointer; left in place, a later log line would be
        // pushed into a destroyed vector.
        engine::setLogSink(nullptr);
        FileUtils::destroyInstance();
    }

    std::string root_, first_, second_;
    FileUtils* files_ = nullptr;
    std::vector<std::string> logLines_;
};

TEST_F(FileUtilsTest, LooksNamesUpInSearchPathOrder) {
    files_->setSearchPaths({first_, second_ + "/"});  // with and without the trailing slash
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from first");
    EXPECT_EQ(files_->getStringFromFile("only_second.txt"), "second only");
    // The search path was given with its slash, yet the joined path holds just one.
    EXPECT_EQ(files_->fullPathForFilename("only_second.txt"), second_ + "/only_second.txt");

    // second_ is already last in the list; adding it again at the front must still put it ahead of
    // first_.
    files_->addSearchPath(second_, /*front=*/true);
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from second");

    // Setting the paths replaces the list, and the name found in second_ a moment ago must not be
    // remembered.
    files_->setSearchPaths({first_});
    EXPECT_FALSE(files_->isFileExist("only_second.txt"));
}

TEST_F(FileUtilsTest, AFolderDoesNotShadowAFileFurtherDown) {
    ::mkdir((first_ + "/only_second.txt").c_str(), 0755);
    // first_ now holds a folder of the wanted name, so a lookup that asked only whether the path
    // exists would stop there and read nothing.
    files_->setSearchPaths({first_, second_});
    EXPECT_EQ(files_->getStringFromFile("only_second.txt"), "second only");
}

TEST_F(FileUtilsTest, RelativeNamesNeedASearchPathAbsoluteNamesDoNot) {
    // Nothing is found before the app sets search paths, not even next to the process.
    EXPECT_TRUE(files_->getSearchPaths().empty());
    EXPECT_FALSE(files_->isFileExist("both.txt"));
    EXPECT_FALSE(files_->isFileExist("CMakeCache.txt"));

    EXPECT_TRUE(files_->isFileExist(first_ + "/both.txt"));
    EXPECT_EQ(files_->getStringFromFile(first_ + "/both.txt"), "from first");
    EXPECT_FALSE(files_->isFileExist(first_));  // a folder is not a file
}

TEST_F(FileUtilsTest, ReadsBinaryBytesExactlyInBothModes) {
    // The length is passed because the bytes start with a NUL, which would otherwise end the
    // string at once. The \r\n and 0x1a are bytes that a text mode may translate or take as the
    // end.
    const std::string bytes("\x00\x01PNG\r\n\x1a\n\x00\xff\x00 end\n", 17);
    testsupport::writeFile(first_ + "/blob.bin", bytes);
    files_->setSearchPaths({first_});

    for (const char* mode : {"r", "rb"}) {
        std::string out;
        ASSERT_TRUE(files_->getFileData("blob.bin", mode, out)) << mode;
        EXPECT_EQ(out, bytes) << mode;
    }
}

// The reader sizes its buffer from the file's length; a file the size does not describe (a
// large one, or one whose length reads as 0, like those under /proc) must still come whole.
TEST_F(FileUtilsTest, ReadsLargeFilesAndFilesWithoutALengthWhole) {
    std::string big;
    // Rising numbers make the content differ from place to place, so a lost or repeated block
    // shows in the comparison.
    for (int i = 0; big.size() < 300 * 1024; ++i) {
        big += std::to_string(i) + ',';
    }
    testsupport::writeFile(first_ + "/big.csv", big);
    files_->setSearchPaths({first_});
    std::string out;
    ASSERT_TRUE(files_->getFileData("big.csv", "rb", out));
    EXPECT_EQ(out, big);

    struct stat info;
    if (::stat("/proc/self/status", &info) != 0 || info.st_size != 0) {
        GTEST_SKIP() << "no /proc/self/status with a zero length here";
    }
    ASSERT_TRUE(files_->getFileData("/proc/self/status", "r", out));
    // The content can change between reads, so a line near the top and the final newline stand for
    // the whole.
    EXPECT_NE(out.find("Name:"), std::string::npos);
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(FileUtilsTest, MissingFileOrBadModeGivesFalseAndEmptyOutput) {
    files_->setSearchPaths({first_});
    // The old text shows that a failed read clears the output instead of leaving it alone.
    std::string out = "stale";
    EXPECT_FALSE(files_->getFileData("nothing.txt", "rb", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(files_->getStringFromFile("nothing.txt"), "");

    out = "stale";
    EXPECT_FALSE(files_->getFileData("both.txt", "w", out));
    EXPECT_TRUE(out.empty());
    // Three reads have failed by now, two for a missing file and one for the mode, with a single
    // line logged between them.
    EXPECT_EQ(logLines_.size(), 1u);
}

TEST_F(FileUtilsTest, EmptyFileReadsAsEmptySuccess) {
    testsupport::writeFile(first_ + "/empty.txt", "");
    files_->setSearchPaths({first_});
    std::string out = "stale";
    // True is what tells an empty file from a missing one, since the output is empty for both.
    EXPECT_TRUE(files_->getFileData("empty.txt", "r", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgThenHomeAndIsCreated) {
    // Copied into strings because setenv may invalidate the pointers getenv returns.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    struct stat info;

    ::setenv("XDG_DATA_HOME", (root_ + "xdg").c_str(), 1);
    EXPECT_EQ(files_->getWritablePath(), root_ + "xdg/bubble/");
    EXPECT_EQ(::stat((root_ + "xdg/bubble").c_str(), &info), 0);

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (root_ + "home").c_str(), 1);
    EXPECT_EQ(files_->getWritablePath(), root_ + "home/.local/share/bubble/");
    // None of the folders from "home" down existed, so the whole chain has to be created.
    EXPECT_EQ(::stat((root_ + "home/.local/share/bubble").c_str(), &info), 0);

    // An explicit path wins over HOME, which is still set, and gains a trailing slash.
    files_->setWritablePath(root_ + "chosen/save");
    EXPECT_EQ(files_->getWritablePath(), root_ + "chosen/save/");
    EXPECT_EQ(::stat((root_ + "chosen/save").c_str(), &info), 0);

    // The environment belongs to the whole process, so the variable is put back for later tests,
    // or removed if it had no value.
    savedXdg.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
