// Files inside a zip archive on the search path: found, read and ordered as files in folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/ZipArchive.h"
#include "storage/TempFolder.h"

using engine::FileUtils;
using engine::ZipArchive;

namespace {

// Writes a zip of (name -> bytes); a name ending in '/' is a folder entry.
void writeZip(const std::string& path, const std::map<std::string, std::string>& entries) {
    // ZIP_TRUNCATE starts from an empty archive even if a file is already at that path, so no old
    // entry can mix with the new ones.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        if (name.back() == '/') {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // libzip does not copy these bytes; the last argument 0 leaves them owned by the caller.
        // They are read during zip_close, so `entries` has to outlive that call.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written to disk here. Before this call succeeds there is no complete zip to
    // open.
    ASSERT_EQ(zip_close(archive), 0);
}

class FileArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testsupport::makeTempFolder();
        folder_ = root_ + "folder";
        ::mkdir(folder_.c_str(), 0755);
        testsupport::writeFile(folder_ + "/both.txt", "from the folder");
        zipPath_ = root_ + "data.zip";
        writeZip(zipPath_, {{"both.txt", "from the zip"},
                            {"UI/", ""},
                            {"UI/panel.json", "{\"w\":1}"},
                            {"bytes.bin", std::string("\0\x01\xff\r\n", 5)},
                            {"empty.txt", ""}});
        // Dropping the shared instance first gives each test a new one, without search paths or
        // archives from the test before.
        FileUtils::destroyInstance();
        files_ = FileUtils::getInstance();
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be unset before the fixture is destroyed.
        engine::setLogSink(nullptr);
        FileUtils::destroyInstance();
    }

    std::string root_, folder_, zipPath_;
    FileUtils* files_ = nullptr;
    std::vector<std::string> logLines_;
};

TEST_F(FileArchiveTest, ArchiveAndFolderFollowTheSearchPathOrder) {
    files_->setSearchPaths({folder_});
    files_->addSearchArchive(ZipArchive::open(zipPath_));
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from the folder");
    EXPECT_EQ(files_->getStringFromFile("UI/panel.json"), "{\"w\":1}");
    // An archive is listed among the search paths under the path of its zip file, here after the
    // folder.
    EXPECT_EQ(files_->getSearchPaths().back(), zipPath_);

    // The same zip is now on the path twice; the copy in front wins over the folder's both.txt.
    files_->addSearchArchive(ZipArchive::open(zipPath_), /*front=*/true);
    EXPECT_EQ(files_->getStringFromFile("both.txt"), "from the zip");
    // A file found in an archive first has no path of its own.
    EXPECT_EQ(files_->fullPathForFilename("both.txt"), "");
    EXPECT_TRUE(files_->isFileExist("both.txt"));

    files_->setSearchPaths({folder_});  // drops the archives
    EXPECT_FALSE(files_->isFileExist("UI/panel.json"));
}

TEST_F(FileArchiveTest, ReadsWholeFilesAndKnowsFoldersAreNotFiles) {
    files_->setSearchPaths({});
    files_->addSearchArchive(ZipArchive::open(zipPath_));
    // Starting from a non-empty string shows that a read replaces the output and does not append
    // to it.
    std::string out = "stale";
    EXPECT_TRUE(files_->getFileData("bytes.bin", "rb", out));
    // The length 5 is needed because the bytes begin with a NUL, where a plain C string would end.
    EXPECT_EQ(out, std::string("\0\x01\xff\r\n", 5));
    EXPECT_TRUE(files_->getFileData("empty.txt", "r", out));
    EXPECT_EQ(out, "");
    // "UI" has no entry of its own name, "UI/" is a folder entry, and the empty name matches
    // nothing. All must fail and clear the output.
    for (const char* notAFile : {"UI", "UI/", "missing.txt", ""}) {
        out = "stale";
        EXPECT_FALSE(files_->isFileExist(notAFile)) << notAFile;
        EXPECT_FALSE(files_->getFileData(notAFile, "rb", out)) << notAFile;
        EXPECT_EQ(out, "") << notAFile;
    }
}

TEST_F(FileArchiveTest, AMissingOrDamagedArchiveIsRefusedWithALogLine) {
    EXPECT_EQ(ZipArchive::open(root_ + "missing.zip"), nullptr);
    testsupport::writeFile(root_ + "not.zip", "this is no zip file");
    EXPECT_EQ(ZipArchive::open(root_ + "not.zip"), nullptr);
    EXPECT_EQ(logLines_.size(), 2u);
    files_->setSearchPaths({folder_});
    files_->addSearchArchive(nullptr);
    // The null archive added no entry, so a failed open can be passed straight on.
    EXPECT_EQ(files_->getSearchPaths().size(), 1u);
}

}  // namespace
