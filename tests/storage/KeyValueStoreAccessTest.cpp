// The store against save files and folders the player cannot fully use: unreadable, read-only,
// unreachable. The store runs in a forked child that has dropped to the unprivileged user
// "nobody" when the tests run as root (root reads and writes past any permission), so the modes
// below really apply. Afterwards, with the permissions restored, the file must be byte for byte
// what it was and still hold the player's progress.
#include <dirent.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "storage/TempFolder.h"

using engine::KeyValueStore;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
const char kProgressKey[] = "UNLOCK_LEVEL";
constexpr int kProgress = 7;

// What the unprivileged child saw, as "name=value" lines.
using Report = std::map<std::string, std::string>;

std::string encode(const Report& report) {
    std::string text;
    for (const auto& [name, value] : report) {
        std::string flat = value;
        for (char& c : flat) {
            c = c == '\n' ? ' ' : c;
        }
        text += name + "=" + flat + "\n";
    }
    return text;
}

Report decode(const std::string& text) {
    Report report;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) {
            report[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return report;
}

// Gives up root for good; true when the process now obeys file permissions.
bool dropPrivileges(const std::string& probe) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
        return false;
    }
    return ::access(probe.c_str(), R_OK) != 0;  // a file of mode 000 must now be out of reach
}

// Runs `body` in a child without privileges and returns its report; "skip" is set when the
// child could not give up the right to ignore permissions.
Report runUnprivileged(const std::string& probe, const std::function<Report()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {{"skip", "no pipe"}};
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Report report = dropPrivileges(probe) ? body() : Report{{"skip", "privileges cannot be dropped"}};
        std::string text = encode(report);
        ssize_t written = ::write(fds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Report report = decode(text);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        report["crashed"] = std::to_string(status);
    }
    return report;
}

// The player's progress, written and closed as the game does (write-ahead log mode).
void writeProgress(const std::string& path, int level) {
    KeyValueStore store(path);
    store.setIntegerForKey(kProgressKey, level);
    store.setStringForKey("USER_GOLD", "MTAw");
    store.flush();
}

void writeHealthyStore(const std::string& path) {
    writeProgress(path, kProgress);
}

// The last flush of a process that was killed: it sits in the write-ahead log, not yet in the
// main file, which holds an older level.
void writeStoreWithUncheckpointedLog(const std::string& path) {
    writeProgress(path, kProgress - 1);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore store(path);
        store.setIntegerForKey(kProgressKey, kProgress);
        char done = store.flush() ? 'F' : 'X';
        ssize_t sent = ::write(fds[1], &done, 1);
        (void)sent;
        for (;;) {
            ::pause();
        }
    }
    ::close(fds[1]);
    char done = 0;
    EXPECT_EQ(::read(fds[0], &done, 1), 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(done, 'F');
    EXPECT_GT(testsupport::readFile(path + "-wal").size(), 0u);
}

// A store kept in a rollback journal rather than a write-ahead log.
void writeRollbackJournalStore(const std::string& path) {
    writeHealthyStore(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

void writeGarbage(const std::string& path) {
    testsupport::writeFile(path, std::string(5000, '\x5a') + "not a database");
}

struct AccessCase {
    const char* name;
    void (*make)(const std::string& path);
    mode_t fileMode;
    mode_t folderMode;
    KeyValueStore::Mode expectedMode;
    bool progressShown;
};

void PrintTo(const AccessCase& access, std::ostream* out) {
    *out << access.name;
}

const AccessCase kCases[] = {
    // Healthy files that cannot be opened: left alone, the game runs on memory only.
    {"UnreadableFile", writeHealthyStore, 0000, 0777, KeyValueStore::Mode::MemoryOnly, false},
    {"WriteOnlyFile", writeHealthyStore, 0222, 0777, KeyValueStore::Mode::MemoryOnly, false},
    {"UnsearchableFolder", writeHealthyStore, 0666, 0000, KeyValueStore::Mode::MemoryOnly, false},
    // Readable but not writable: the saved progress shows, nothing is written.
    {"ReadOnlyFile", writeHealthyStore, 0444, 0777, KeyValueStore::Mode::ReadOnly, true},
    {"ReadOnlyFolder", writeHealthyStore, 0666, 0555, KeyValueStore::Mode::ReadOnly, true},
    {"ReadOnlyFolderAndFile", writeHealthyStore, 0444, 0555, KeyValueStore::Mode::ReadOnly, true},
    {"ReadOnlyFolderWithUncheckpointedLog", writeStoreWithUncheckpointedLog, 0444, 0555,
     KeyValueStore::Mode::ReadOnly, true},
    {"ReadOnlyFolderRollbackJournal", writeRollbackJournalStore, 0666, 0555, KeyValueStore::Mode::ReadOnly,
     true},
    // Damaged, but it cannot be moved aside: it stays as it is.
    {"DamagedFileInReadOnlyFolder", writeGarbage, 0666, 0555, KeyValueStore::Mode::MemoryOnly, false},
};

class KeyValueStoreAccessTest : public ::testing::TestWithParam<AccessCase> {
protected:
    void SetUp() override {
        folder_ = testsupport::makeTempFolder();
        ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);  // mkdtemp's 0700 would shut the child out
        saves_ = folder_ + "save/";
        path_ = saves_ + "UserDefault.sqlite";
        probe_ = folder_ + "probe";
        ASSERT_EQ(::mkdir(saves_.c_str(), 0777), 0);
        testsupport::writeFile(probe_, "x");
        ASSERT_EQ(::chmod(probe_.c_str(), 0000), 0);
    }

    // The save folder's files and their bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        DIR* dir = ::opendir(saves_.c_str());
        while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                files[name] = testsupport::readFile(saves_ + name);
            }
        }
        if (dir) {
            ::closedir(dir);
        }
        return files;
    }

    void restrict(const AccessCase& access) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ::chmod((path_ + suffix).c_str(), access.fileMode);
        }
        ASSERT_EQ(::chmod(saves_.c_str(), access.folderMode), 0);
    }

    void restore() {
        ::chmod(saves_.c_str(), 0777);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ::chmod((path_ + suffix).c_str(), 0666);
        }
    }

    std::string folder_, saves_, path_, probe_;
};

// What the game sees: the mode, the progress, whether a change would be saved, the log.
Report playOnce(const std::string& path) {
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    Report report;
    {
        KeyValueStore store(path);
        report["mode"] = std::to_string(static_cast<int>(store.mode()));
        report["progress"] = std::to_string(store.getIntegerForKey(kProgressKey, -1));
        store.setIntegerForKey(kProgressKey, 99);
        report["flushed"] = store.flush() ? "yes" : "no";
        report["afterChange"] = std::to_string(store.getIntegerForKey(kProgressKey, -1));
    }
    engine::setLogSink(nullptr);
    report["logCount"] = std::to_string(lines.size());
    report["log"] = lines.empty() ? "" : lines[0];
    return report;
}

TEST_P(KeyValueStoreAccessTest, LeavesTheFileAsItWasAndSaysSoOnce) {
    const AccessCase& access = GetParam();
    access.make(path_);
    const auto before = snapshot();
    restrict(access);

    Report seen = runUnprivileged(probe_, [this] { return playOnce(path_); });
    restore();
    if (seen.count("skip")) {
        GTEST_SKIP() << "permission cases need a user that obeys file permissions: " << seen["skip"];
    }
    ASSERT_EQ(seen.count("crashed"), 0u) << "child ended with status " << seen["crashed"];

    EXPECT_EQ(seen["mode"], std::to_string(static_cast<int>(access.expectedMode)));
    EXPECT_EQ(seen["progress"], std::to_string(access.progressShown ? kProgress : -1));
    EXPECT_EQ(seen["flushed"], "no");
    EXPECT_EQ(seen["afterChange"], "99");  // the running game still sees its own changes
    EXPECT_EQ(seen["logCount"], "1") << seen["log"];
    const bool readOnly = access.expectedMode == KeyValueStore::Mode::ReadOnly;
    EXPECT_NE(seen["log"].find(readOnly ? "changes will not be saved" : "leaving it untouched"),
              std::string::npos)
        << seen["log"];

    // SQLite may add an empty index or log beside a read-only file; the user's bytes stay.
    const auto after = snapshot();
    for (const auto& [name, bytes] : before) {
        ASSERT_EQ(after.count(name), 1u) << name << " is gone";
        EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }

    if (access.make != writeGarbage) {  // permissions fixed: the progress is all there
        EXPECT_EQ(KeyValueStore(path_).getIntegerForKey(kProgressKey, -1), kProgress);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreAccessTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

}  // namespace
