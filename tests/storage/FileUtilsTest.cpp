/*
 * Checks how file names are resolved and read through the shared FileUtils, over plain folders and
 * zip archives alike. The fixture builds two folders and a zip that share the name both.txt with
 * different contents, so the text that comes back tells which place was searched first. Each test
 * then sets its own search paths on a new instance, because lookups depend on that shared list.
 * The tests also cover exact bytes, failed reads, captured log lines and the folder for saved
 * data, which is taken from the environment unless one is set.
 */
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <zip.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/ZipArchive.h"
#include "storage/TempFolder.h"

using engine::FileUtils;
using engine::ZipArchive;

namespace {

// Writes a zip of (name -> bytes); a name ending in '/' is a folder entry.
void writeZip(const std::string& path, const std::map<std::string, std::string>& entries) {
    // libzip stores its error code here when zip_open returns null; the tests only need to know
    // that it failed.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // A folder entry has no bytes, so its map value is ignored. `back()` needs a name that is
        // not empty.
        if (name.back() == '/') {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The source only points at the map's bytes, with 0 meaning libzip must not free them. The
        // map has to stay alive until zip_close has read them.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // Adding entries only queues them; closing compresses and writes the file, so errors in the
    // data can first show up here.
    ASSERT_EQ(zip_close(archive), 0);
}

// Log lines are collected so that tests can count them: a refused request should say so once, and
// a test can notice both silence and repetition.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testsupport::makeTempFolder();
        first_ = root_ + "first";
        second_ = root_ + "second";
        ::mkdir(first_.c_str(), 0755);
        ::mkdir(second_.c_str(), 0755);
        testsupport::writeFile(first_ + "/both.txt", "from first");
        testsupport::writeFile(second_ + "/both.txt", "from second");
        testsupport::writeFile(second_ + "/only_second.txt", "second only");
        writeTestZip();
        // The instance outlives a single test, so it is replaced here; otherwise search paths set
        // by an earlier test would still apply.
        FileUtils::destroyInstance();
        files_ = FileUtils::getInstance();
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and is removed before the instance goes, so no
        // late line reaches a dead object.
        engine::setLogSink(nullptr);
        FileUtils::destroyInstance();
    }

    // A zip beside the folders: a file also in the first folder, a folder entry, binary bytes.
    void writeTestZip() {
        zipPath_ = root_ + "data.zip";
        writeZip(zipPath_, {{"both.txt", "from the zip"},
                            {"UI/", ""},
                            {"UI/panel.json", "{\"w\":1}"},
                            {"bytes.bin", std::string("\0\x01\xff\r\n", 5)},
                            {"empty.txt", ""}});
    }

    std::string root_, first_, second_, zipPath_;
    FileUtils* files_ = nullptr;
    std::vector<std::string> logLines_;
};

TEST_F(FileUtilsTest, LooksNamesUpInSearchPathOrder) {
    // Both spellings must give the same joined path: the lookup below expects exactly one slash
    // between folder and name.
    files_->setSearchPaths({first_, second_ + "/"});  // with and without the trailing slash
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from first");
    EXPECT_EQ(files_->getStringFromFile("only_second.txt"), "second only");
    EXPECT_EQ(files_->fullPathForFilename("only_second.txt"), second_ + "/only_second.txt");

    // second_ is already on the path without this call, but at the end. Adding it in front must
    // change which both.txt is found.
    files_->addSearchPath(second_, /*front=*/true);
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from second");

    // Setting the paths replaces the whole list, so the file that is only in second_ is gone
    // again.
    files_->setSearchPaths({first_});
    EXPECT_FALSE(files_->isFileExist("only_second.txt"));
}

TEST_F(FileUtilsTest, AFolderDoesNotShadowAFileFurtherDown) {
    ::mkdir((first_ + "/only_second.txt").c_str(), 0755);
    // first_ now has a folder called only_second.txt. The lookup must pass over it and go on to
    // the real file in second_.
    files_->setSearchPaths({first_, second_});
    EXPECT_EQ(files_->getStringFromFile("only_second.txt"), "second only");
}

TEST_F(FileUtilsTest, RelativeNamesNeedASearchPathAbsoluteNamesDoNot) {
    // Nothing is found before the app sets search paths, not even next to the process.
    EXPECT_TRUE(files_->getSearchPaths().empty());
    EXPECT_FALSE(files_->isFileExist("both.txt"));
    // A build run by CMake often has this file in its working directory, so finding it would mean
    // that relative names fall back to that directory.
    EXPECT_FALSE(files_->isFileExist("CMakeCache.txt"));

    EXPECT_TRUE(files_->isFileExist(first_ + "/both.txt"));
    EXPECT_EQ(files_->getStringFromFile(first_ + "/both.txt"), "from first");
    EXPECT_FALSE(files_->isFileExist(first_));  // a folder is not a file
}

TEST_F(FileUtilsTest, ReadsBinaryBytesExactlyInBothModes) {
    // The explicit length 17 keeps the NULs inside the data. The \r\n, the lone \n and the byte
    // 0x1a would show any text mode translation.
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
    // The text grows past 300 * 1024 = 307200 bytes. Counting numbers make each stretch different,
    // so a lost, repeated or swapped block breaks the comparison.
    for (int i = 0; big.size() < 300 * 1024; ++i) {
        big += std::to_string(i) + ',';
    }
    testsupport::writeFile(first_ + "/big.csv", big);
    files_->setSearchPaths({first_});
    std::string out;
    ASSERT_TRUE(files_->getFileData("big.csv", "rb", out));
    EXPECT_EQ(out, big);

    struct stat info;
    // The second half only means something where this file exists and reports size 0; elsewhere
    // the test is skipped after the large file was checked.
    if (::stat("/proc/self/status", &info) != 0 || info.st_size != 0) {
        GTEST_SKIP() << "no /proc/self/status with a zero length here";
    }
    ASSERT_TRUE(files_->getFileData("/proc/self/status", "r", out));
    EXPECT_NE(out.find("Name:"), std::string::npos);
    // The text ends in a newline, so a read that stopped in the middle of a line is noticed.
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(FileUtilsTest, MissingFileOrBadModeGivesFalseAndEmptyOutput) {
    files_->setSearchPaths({first_});
    std::string out = "stale";
    EXPECT_FALSE(files_->getFileData("nothing.txt", "rb", out));
    EXPECT_TRUE(out.empty());
    // Through this call a missing file looks the same as an empty one; getFileData is the one that
    // tells them apart.
    EXPECT_EQ(files_->getStringFromFile("nothing.txt"), "");

    // both.txt exists in first_, so only the mode "w" can make this read fail. The three failed
    // reads together leave a single log line.
    out = "stale";
    EXPECT_FALSE(files_->getFileData("both.txt", "w", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(logLines_.size(), 1u);
}

TEST_F(FileUtilsTest, EmptyFileReadsAsEmptySuccess) {
    testsupport::writeFile(first_ + "/empty.txt", "");
    files_->setSearchPaths({first_});
    std::string out = "stale";
    // True with no bytes means the file was found and is empty, unlike the false that a missing
    // file gives.
    EXPECT_TRUE(files_->getFileData("empty.txt", "r", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgThenHomeAndIsCreated) {
    // getenv returns null for an unset variable, which std::string cannot take, so unset is kept
    // as an empty string and put back at the end.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    struct stat info;

    ::setenv("XDG_DATA_HOME", (root_ + "xdg").c_str(), 1);
    EXPECT_EQ(files_->getWritablePath(), root_ + "xdg/bubble/");
    // Neither xdg nor xdg/bubble existed before, so asking for the path must create the parents
    // too.
    EXPECT_EQ(::stat((root_ + "xdg/bubble").c_str(), &info), 0);

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (root_ + "home").c_str(), 1);
    EXPECT_EQ(files_->getWritablePath(), root_ + "home/.local/share/bubble/");
    EXPECT_EQ(::stat((root_ + "home/.local/share/bubble").c_str(), &info), 0);

    // A chosen folder is used as given: a closing slash is added, but no "bubble" folder below it.
    files_->setWritablePath(root_ + "chosen/save");
    EXPECT_EQ(files_->getWritablePath(), root_ + "chosen/save/");
    EXPECT_EQ(::stat((root_ + "chosen/save").c_str(), &info), 0);

    savedXdg.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

// --- archives on the search path: found, read and ordered as files in folders ---

TEST_F(FileUtilsTest, ArchiveAndFolderFollowTheSearchPathOrder) {
    files_->setSearchPaths({first_});
    files_->addSearchArchive(ZipArchive::open(zipPath_));
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from first");
    EXPECT_EQ(files_->getStringFromFile("UI/panel.json"), "{\"w\":1}");
    EXPECT_EQ(files_->getSearchPaths().back(), zipPath_);

    // The zip is opened a second time and placed ahead of first_, so its both.txt now hides the
    // folder's.
    files_->addSearchArchive(ZipArchive::open(zipPath_), /*front=*/true);
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from the zip");
    // A file found in an archive first has no path of its own.
    EXPECT_EQ(files_->fullPathForFilename("both.txt"), "");
    EXPECT_TRUE(files_->isFileExist("both.txt"));

    // Folders and archives share one list, so setting the paths removes both copies of the zip.
    files_->setSearchPaths({first_});  // drops the archives
    EXPECT_FALSE(files_->isFileExist("UI/panel.json"));
}

TEST_F(FileUtilsTest, ArchiveReadsWholeFilesAndKnowsFoldersAreNotFiles) {
    files_->setSearchPaths({});
    files_->addSearchArchive(ZipArchive::open(zipPath_));
    // The old text must be gone after every read, whether the read succeeds, finds an empty entry
    // or fails.
    std::string out = "stale";
    EXPECT_TRUE(files_->getFileData("bytes.bin", "rb", out));
    EXPECT_EQ(out, std::string("\0\x01\xff\r\n", 5));
    EXPECT_TRUE(files_->getFileData("empty.txt", "r", out));
    EXPECT_EQ(out, "");
    for (const char* notAFile : {"UI", "UI/", "missing.txt", ""}) {
        out = "stale";
        EXPECT_FALSE(files_->isFileExist(notAFile)) << notAFile;
        EXPECT_FALSE(files_->getFileData(notAFile, "rb", out)) << notAFile;
        EXPECT_EQ(out, "") << notAFile;
    }
}

TEST_F(FileUtilsTest, AMissingOrDamagedArchiveIsRefusedWithALogLine) {
    EXPECT_EQ(ZipArchive::open(root_ + "missing.zip"), nullptr);
    testsupport::writeFile(root_ + "not.zip", "this is no zip file");
    EXPECT_EQ(ZipArchive::open(root_ + "not.zip"), nullptr);
    // Each refused open leaves one line: one for the missing file and one for the file that is no
    // zip.
    EXPECT_EQ(logLines_.size(), 2u);
    files_->setSearchPaths({first_});
    files_->addSearchArchive(nullptr);
    EXPECT_EQ(files_->getSearchPaths().size(), 1u);
}

}  // namespace
