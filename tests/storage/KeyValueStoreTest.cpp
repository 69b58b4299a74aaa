/*
 * Checks that KeyValueStore keeps saved values exactly, and never loses a file it cannot use, by
 * running it against real SQLite files in a temporary folder. Changes stay in memory until flush,
 * so most tests write, flush and then open a second store on the same path to see what reached the
 * disk. Forked children are killed or starved of disk space to imitate crashes, and report back
 * through pipes or exit codes. Damaged, busy and foreign databases are made by hand, after which
 * the tests look at the file names, the kept bytes and the number of log lines.
 */
#include "engine/storage/KeyValueStore.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "storage/TempFolder.h"

using engine::KeyValueStore;

namespace {

// Holds one store path per test and collects the log, since many tests count the lines to prove
// that a problem is reported once and normal use is silent.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::makeTempFolder();
        path_ = folder_ + "store.sqlite";
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink goes first because it captures this fixture. Destroying the shared store may
        // still flush it, so the default path and FileUtils are reset only after that.
        engine::setLogSink(nullptr);
        KeyValueStore::destroyInstance();
        KeyValueStore::setDefaultPath("");
        engine::FileUtils::destroyInstance();
    }

    // Every call makes an independent store on the same file, so `open()->...` reads what is on
    // disk and closes again at the end of the statement.
    std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(path_); }

    // Names of the files in the test folder that start with "store.sqlite.corrupt-".
    std::vector<std::string> movedAside() const {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder_.c_str());
        // If the folder cannot be opened, the condition is null at once and the result is an empty
        // list.
        while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
            std::string name = entry->d_name;
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test.
            if (name.rfind("store.sqlite.corrupt-", 0) == 0) {
                names.push_back(name);
            }
        }
        if (dir) {
            ::closedir(dir);
        }
        return names;
    }

    std::string folder_, path_;
    std::vector<std::string> logLines_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopenExactly) {
    // The length 3 keeps the NUL and the "b" after it; without it the string would end after "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner scope closes this store, so the values checked below come from the file and
        // not from its memory.
        auto store = open();
        store->setBoolForKey("TheGameIsInited", true);
        store->setBoolForKey("off", false);
        store->setIntegerForKey("max", INT_MAX);
        store->setIntegerForKey("min", INT_MIN);
        store->setFloatForKey("tenth", 0.1f);
        // FLT_MIN is the smallest normal positive float and FLT_MAX the largest, so too few digits
        // or too small a range would show at either end.
        store->setFloatForKey("tiny", FLT_MIN);
        store->setFloatForKey("huge", FLT_MAX);
        store->setDoubleForKey("third", 1.0 / 3.0);
        store->setDoubleForKey("dmax", DBL_MAX);
        store->setStringForKey("USER_GOLD", "MTAw");
        store->setStringForKey("unicode", "\xE4\xB8\xAD \xF0\x9F\x98\x80");
        store->setStringForKey("nul", withNul);
        store->setStringForKey("empty", "");
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    EXPECT_TRUE(store->getBoolForKey("TheGameIsInited"));
    EXPECT_FALSE(store->getBoolForKey("off", true));
    EXPECT_EQ(store->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store->getFloatForKey("tenth"), 0.1f);  // bit-exact round trips
    EXPECT_EQ(store->getFloatForKey("tiny"), FLT_MIN);
    EXPECT_EQ(store->getFloatForKey("huge"), FLT_MAX);
    EXPECT_EQ(store->getDoubleForKey("third"), 1.0 / 3.0);
    EXPECT_EQ(store->getDoubleForKey("dmax"), DBL_MAX);
    EXPECT_EQ(store->getStringForKey("USER_GOLD"), "MTAw");
    EXPECT_EQ(store->getStringForKey("unicode"), "\xE4\xB8\xAD \xF0\x9F\x98\x80");
    EXPECT_EQ(store->getStringForKey("nul"), withNul);
    EXPECT_TRUE(store->hasKey("empty"));
    // An empty string is a stored value: the default may only stand in for a key that does not
    // exist.
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(KeyValueStoreTest, MissingOrUnconvertibleValuesGiveTheDefault) {
    auto store = open();
    EXPECT_FALSE(store->hasKey("HAVE_RATE_LEVEL"));
    EXPECT_EQ(store->getIntegerForKey("HAVE_RATE_LEVEL", 5), 5);
    EXPECT_TRUE(store->getBoolForKey("SOUND_ON", true));
    EXPECT_EQ(store->getFloatForKey("SOUND_VOLUME_PERCENT", 50.0f), 50.0f);
    EXPECT_EQ(store->getStringForKey("UNLOCK_LEVEL", "1"), "1");

    // This text does not start with a number, so reading it as a number or a bool gives the
    // caller's default, not 0 or false.
    store->setStringForKey("text", "MTI=");
    EXPECT_EQ(store->getIntegerForKey("text", -1), -1);
    EXPECT_TRUE(store->getBoolForKey("text", true));
    // Values convert between types when they can: the integer 12 reads as "12" and as 12.0f, and a
    // true flag reads as 1.
    store->setIntegerForKey("number", 12);
    EXPECT_EQ(store->getStringForKey("number"), "12");
    EXPECT_EQ(store->getFloatForKey("number"), 12.0f);
    store->setBoolForKey("flag", true);
    EXPECT_EQ(store->getIntegerForKey("flag"), 1);
    // 1e30 is far beyond an int, and such a cast is undefined in C++. The store has to clamp it to
    // INT_MAX.
    store->setDoubleForKey("big", 1e30);
    EXPECT_EQ(store->getIntegerForKey("big"), INT_MAX);
}

TEST_F(KeyValueStoreTest, WritesStayInMemoryUntilFlush) {
    auto writer = open();
    writer->setIntegerForKey("LEVEL_SCORE_1", 300);
    EXPECT_EQ(writer->getIntegerForKey("LEVEL_SCORE_1"), 300);
    // A second store sees only the file, so the key must be missing here although the writer
    // already returns 300.
    EXPECT_FALSE(open()->hasKey("LEVEL_SCORE_1"));

    ASSERT_TRUE(writer->flush());
    EXPECT_EQ(open()->getIntegerForKey("LEVEL_SCORE_1"), 300);

    // Removing works like setting: the writer stops seeing the key at once, while the row stays on
    // disk until the next flush.
    writer->removeKey("LEVEL_SCORE_1");
    EXPECT_FALSE(writer->hasKey("LEVEL_SCORE_1"));
    EXPECT_TRUE(open()->hasKey("LEVEL_SCORE_1"));
    ASSERT_TRUE(writer->flush());
    EXPECT_FALSE(open()->hasKey("LEVEL_SCORE_1"));
}

TEST_F(KeyValueStoreTest, SharedStoreFlushesWhenDestroyed) {
    // The writable folder has to be chosen before the shared store is first requested, because the
    // store's path is built from it.
    engine::FileUtils::getInstance()->setWritablePath(folder_ + "save");
    KeyValueStore* shared = KeyValueStore::getInstance();
    EXPECT_EQ(shared->path(), folder_ + "save/UserDefault.sqlite");
    EXPECT_EQ(KeyValueStore::getInstance(), shared);
    shared->setBoolForKey("FIRST_TIME_VALUE", true);
    // There is no flush call before this; destroying the shared store has to save the change
    // itself.
    KeyValueStore::destroyInstance();
    EXPECT_TRUE(KeyValueStore(folder_ + "save/UserDefault.sqlite").getBoolForKey("FIRST_TIME_VALUE"));

    // The shared store is gone at this point, so the next getInstance makes a new one, and the
    // default path now takes the place of the writable folder.
    KeyValueStore::setDefaultPath(path_);
    EXPECT_EQ(KeyValueStore::getInstance()->path(), path_);
}

// Reads from the pipe until it closes or `count` bytes arrived.
std::string readFromChild(int fd, size_t count) {
    std::string bytes;
    char buffer[256];
    while (bytes.size() < count) {
        // Never asks for more than is still missing. With a count of 4 it requests 4 bytes, not
        // 256, and leaves later bytes in the pipe for the next call.
        ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        // 0 means the other end was closed and -1 an error; both return what has arrived so far,
        // so callers check the size.
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

// Waiting for the child matters as much as killing it: once it is reaped, its file locks and pipe
// ends are gone and the store can be opened again. A child that left through _exit(1) after a
// failed flush is caught by the status check.
void killAndReap(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;
}

TEST_F(KeyValueStoreTest, KilledProcessKeepsTheLastFlushedValues) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return from this block, or it would go on running the tests as a second
    // process. It leaves by _exit or by being killed.
    if (child == 0) {
        ::close(pipeFds[0]);
        KeyValueStore store(path_);
        for (int round = 1; round <= 3; ++round) {
            store.setIntegerForKey("round", round);
            store.setStringForKey("LEVEL_SCORE_1", "round " + std::to_string(round));
            if (!store.flush()) {
                ::_exit(1);
            }
        }
        // These changes exist only in the child's memory. SIGKILL runs no destructor, so nothing
        // can save them on the way out.
        store.setIntegerForKey("round", 99);  // changed but never flushed
        store.setBoolForKey("unflushed", true);
        // Sent only after all three flushes, so the parent cannot kill the child too early.
        ssize_t sent = ::write(pipeFds[1], "F", 1);
        (void)sent;
        for (;;) {
            ::pause();  // wait for the kill
        }
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end, so a child that dies early gives end of file here
    // and an empty string instead of a wait without end.
    EXPECT_EQ(readFromChild(pipeFds[0], 1), "F");
    killAndReap(child);
    ::close(pipeFds[0]);

    auto store = open();
    // Round 3 was the last one flushed; 99 would mean that an unflushed change reached the file.
    EXPECT_EQ(store->getIntegerForKey("round"), 3);
    EXPECT_EQ(store->getStringForKey("LEVEL_SCORE_1"), "round 3");
    EXPECT_FALSE(store->hasKey("unflushed"));
    EXPECT_TRUE(movedAside().empty());
}

// A child rewrites many keys per flush, round after round, and reports each finished flush; it is
// killed at varying moments, often in the middle of a flush. Every reopen must see one whole round
// (a flush is one transaction) that is no older than the last one reported.
TEST_F(KeyValueStoreTest, KillDuringFlushLeavesOneWholeRound) {
    // Many keys per round make a flush long enough to be interrupted, and a half-written round
    // visible as mixed numbers.
    constexpr int kKeys = 400;
    // The wait before the kill grows by 1700 microseconds per attempt, from 0 to 8500, so that the
    // kill lands at different points of the child's work.
    for (int attempt = 0; attempt < 6; ++attempt) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            KeyValueStore store(path_);
            // The file is kept between attempts, so counting goes on from the stored round.
            // Starting over would make a new round look like an old one.
            for (int round = store.getIntegerForKey("key0") + 1;; ++round) {
                for (int key = 0; key < kKeys; ++key) {
                    store.setIntegerForKey("key" + std::to_string(key), round);
                }
                if (!store.flush()) {
                    ::_exit(1);
                }
                // The number is sent after the flush has returned, so each round the parent reads
                // is known to be saved. An int is small enough for the pipe to take it whole.
                ssize_t sent = ::write(pipeFds[1], &round, sizeof round);
                (void)sent;
            }
        }
        ::close(pipeFds[1]);
        std::string first = readFromChild(pipeFds[0], sizeof(int));  // at least one round done
        ASSERT_EQ(first.size(), sizeof(int));
        ::usleep(static_cast<useconds_t>(attempt * 1700));
        killAndReap(child);
        int lastReported = 0;
        // The child is dead and its write end closed, so this reads the remaining reports up to
        // end of file; the count is just a generous limit.
        std::string rest = readFromChild(pipeFds[0], 1 << 20);
        std::string all = first + rest;
        // Picks the last whole int. With 12 bytes, 12 / 4 - 1 = 2, so it copies the 4 bytes from
        // offset 8. memcpy avoids reading an int from an unaligned address.
        std::memcpy(&lastReported, all.data() + (all.size() / sizeof(int) - 1) * sizeof(int), sizeof(int));
        ::close(pipeFds[0]);

        auto store = open();
        int round = store->getIntegerForKey("key0");
        EXPECT_GE(round, lastReported) << "attempt " << attempt;
        // The kill can fall between the commit and the report. If 5 was the last round reported,
        // the file may hold 5 or 6, but nothing else.
        EXPECT_LE(round, lastReported + 1) << "attempt " << attempt;
        int mixed = 0;
        for (int key = 0; key < kKeys; ++key) {
            // Adds 1 for each key that differs from key0. The default -1 is never a round, so a
            // missing key counts as well.
            mixed += store->getIntegerForKey("key" + std::to_string(key), -1) != round;
        }
        EXPECT_EQ(mixed, 0) << "attempt " << attempt << ": keys from another round";
    }
    EXPECT_TRUE(movedAside().empty());
}

// A store written and flushed in the usual way, with enough keys to span several pages.
void writeHealthyStore(const std::string& path) {
    // The values alone take 300 * 40 = 12000 bytes, more than two pages of 4096. The store closes
    // on return, so the helpers that damage the file work on a finished database.
    KeyValueStore store(path);
    for (int level = 0; level < 300; ++level) {
        store.setStringForKey("LEVEL_SCORE_" + std::to_string(level), std::string(40, 'x'));
    }
    store.flush();
}

// Uses SQLite directly to build databases that the store itself would not write.
void writeSqlite(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One way to spoil a file: `make` writes it at the given path, and `name` becomes part of the
// test's name.
struct DamagedFile {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const DamagedFile& damaged, std::ostream* out) {
    *out << damaged.name;
}

// Takes the folder, log and helpers from the fixture above and adds the parameter, so the one test
// below runs for each damaged file.
class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndTheStoreStartsEmpty) {
    GetParam().make(path_);
    // Read before the store opens, since afterwards this path belongs to a new file and the old
    // bytes must be found under the other name.
    const std::string original = testsupport::readFile(path_);

    auto store = open();
    for (int level = 0; level < 300; ++level) {
        EXPECT_FALSE(store->hasKey("LEVEL_SCORE_" + std::to_string(level)));
    }
    std::vector<std::string> aside = movedAside();
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
    EXPECT_TRUE(testsupport::readFile(folder_ + aside[0]) == original);  // the user's bytes are kept
    ASSERT_EQ(logLines_.size(), 1u);
    // The line has to name the new file, because that is how a user can find the old data again.
    EXPECT_NE(logLines_[0].find(aside[0]), std::string::npos) << logLines_[0];

    // Setting the file aside must leave a working store at the same path, one that can save and be
    // read back.
    store->setIntegerForKey("UNLOCK_LEVEL", 4);
    ASSERT_TRUE(store->flush());
    store.reset();
    EXPECT_EQ(open()->getIntegerForKey("UNLOCK_LEVEL"), 4);
}

// None of the lambdas captures anything, which is what lets them convert to the plain function
// pointer in DamagedFile.
const DamagedFile kDamaged[] = {
    {"GarbageBytes",
     [](const std::string& path) {
         testsupport::writeFile(path, std::string(5000, '\x5a') + "not a database");
     }},
    {"TruncatedHeader",
     [](const std::string& path) {
         writeHealthyStore(path);
         // An SQLite header is 100 bytes long, so 60 bytes keep the right beginning but not a
         // complete header.
         testsupport::writeFile(path, testsupport::readFile(path).substr(0, 60));
     }},
    {"TruncatedPages",
     [](const std::string& path) {
         writeHealthyStore(path);
         std::string bytes = testsupport::readFile(path);
         // The header is whole and still describes a database of full length, while half of the
         // pages are missing.
         testsupport::writeFile(path, bytes.substr(0, bytes.size() / 2));
     }},
    {"ScribbledPages",
     [](const std::string& path) {
         writeHealthyStore(path);
         std::string bytes = testsupport::readFile(path);
         // Starts at 4104 and changes every seventh byte: 4104, 4111, 4118 and so on. The first
         // 4096 bytes stay intact, so the file still begins like a proper database and the damage
         // lies further in.
         for (size_t at = 4096 + 8; at < bytes.size(); at += 7) {
             bytes[at] = static_cast<char>(0xA5);
         }
         testsupport::writeFile(path, bytes);
     }},
    {"WrongColumns",
     [](const std::string& path) { writeSqlite(path, "CREATE TABLE kv (name TEXT, data BLOB)"); }},
    {"ExtraColumn",
     [](const std::string& path) {
         // The three usual columns are all there, but a table with one more is still not the
         // store's own and is treated as damaged.
         writeSqlite(path, "CREATE TABLE kv (key TEXT PRIMARY KEY, type TEXT, value TEXT, x)");
     }},
    {"ViewNamedLikeTheTable",
     [](const std::string& path) { writeSqlite(path, "CREATE VIEW kv AS SELECT 1 AS a"); }},
};

// GoogleTest builds test names from this text, so each name must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    // SQLite takes a file of zero length as a new database, so there is nothing to rescue or
    // report.
    testsupport::writeFile(path_, "");
    auto store = open();
    store->setBoolForKey("SOUND_ON", false);
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(open()->getBoolForKey("SOUND_ON", true));
    EXPECT_TRUE(movedAside().empty());
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(KeyValueStoreTest, RowsOfUnknownTypeAreSkippedNotFatal) {
    // The table has the right columns, so the file is sound; only the type 'blob' in one row is
    // unknown. That row costs one log line and the row beside it still loads.
    writeSqlite(path_,
                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT);"
                "INSERT INTO kv VALUES ('good', 'int', '5'), ('odd', 'blob', 'x');");
    auto store = open();
    EXPECT_EQ(store->getIntegerForKey("good"), 5);
    EXPECT_FALSE(store->hasKey("odd"));
    EXPECT_EQ(logLines_.size(), 1u);
    EXPECT_TRUE(movedAside().empty());
}

// A file another process is writing is busy, not damaged: it must not be moved aside, it can
// still be read, and a flush that cannot get the write lock reports failure and keeps the
// changes for a later flush.
TEST_F(KeyValueStoreTest, BusyFileIsNeitherMovedAsideNorReportedSaved) {
    auto store = open();
    store->setIntegerForKey("USER_GOLD", 10);
    ASSERT_TRUE(store->flush());
    // Left unflushed on purpose: this is the change that must survive the failed flush below.
    store->setIntegerForKey("USER_GOLD", 20);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // The second connection takes the write lock and holds it. In write-ahead log mode others can
    // still read, which the check for 10 below relies on.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLines_.size(), 1u);

    EXPECT_EQ(KeyValueStore(path_).getIntegerForKey("USER_GOLD"), 10);
    EXPECT_TRUE(movedAside().empty());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again before this flush, so 20 can only reach the file if the failed attempt
    // kept it as pending.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(open()->getIntegerForKey("USER_GOLD"), 20);
}

}  // namespace

// Runs on the frame clock find the same millisecond every time: a second damaged file set aside
// must get a name of its own, not replace the first.
TEST_F(KeyValueStoreTest, ASetAsideFileIsNeverReplaced) {
    // With the clock held at 0, all three files ask for the name corrupt-0; the later ones have to
    // become corrupt-0-1 and corrupt-0-2.
    engine::Clock::setSource([] { return int64_t{0}; });
    for (const char* bytes : {"first damaged file", "second damaged file", "third damaged file"}) {
        testsupport::writeFile(path_, std::string(5000, '\x5a') + bytes);
        // The returned store is dropped at once, which closes the new file before the next round
        // overwrites it with damaged bytes.
        open();
    }
    engine::Clock::setSource(nullptr);
    std::vector<std::string> aside = movedAside();
    // readdir promises no order. Sorted by name, the files come in the order they were set aside,
    // as a shorter name sorts before one that extends it.
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside, (std::vector<std::string>{"store.sqlite.corrupt-0", "store.sqlite.corrupt-0-1",
                                               "store.sqlite.corrupt-0-2"}));
    EXPECT_NE(testsupport::readFile(folder_ + aside[0]).find("first"), std::string::npos);
    EXPECT_NE(testsupport::readFile(folder_ + aside[1]).find("second"), std::string::npos);
    EXPECT_NE(testsupport::readFile(folder_ + aside[2]).find("third"), std::string::npos);
}

// Someone else's database without our table: the table is added beside the rest, and a line says so.
TEST_F(KeyValueStoreTest, ADatabaseWithoutTheTableIsUsedAndSaysSo) {
    writeSqlite(path_, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('kept')");
    auto store = open();
    ASSERT_EQ(logLines_.size(), 1u);
    // The file is sound and belongs to something else, so it is used in place and not moved aside;
    // the line tells the user about it.
    EXPECT_NE(logLines_[0].find("without the kv table"), std::string::npos) << logLines_[0];
    store->setIntegerForKey("UNLOCK_LEVEL", 2);
    ASSERT_TRUE(store->flush());
    store.reset();
    EXPECT_EQ(open()->getIntegerForKey("UNLOCK_LEVEL"), 2);
    EXPECT_EQ(logLines_.size(), 1u);  // said once, when the table was added
    EXPECT_TRUE(movedAside().empty());
}

// With no room left on the disk SQLite cannot set up its write-ahead index beside a healthy file;
// the saved values are still shown (and can be exported), read-only. A file size limit of zero
// stands in for the full disk: every write that would grow a file fails.
TEST_F(KeyValueStoreTest, AFullDiskLeavesTheSaveReadable) {
    {
        auto store = open();
        store->setIntegerForKey("UNLOCK_LEVEL", 7);
        ASSERT_TRUE(store->flush());
    }
    // The limit below applies to a whole process and would break the test run's own writes, so it
    // is set in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ would normally end the process when a write passes the limit. With it ignored,
        // the write fails with an error that SQLite can report.
        const struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        // Replaces the inherited sink, which would only fill the child's own copy of logLines_
        // that the parent never sees.
        engine::setLogSink([](const std::string&) {});
        KeyValueStore store(path_);
        // All three must hold: the store is read-only, the saved 7 is shown, and the healthy file
        // was not taken for a damaged one.
        const bool readable = store.mode() == KeyValueStore::Mode::ReadOnly &&
                              store.getIntegerForKey("UNLOCK_LEVEL") == 7 && !store.movedAside();
        ::_exit(readable ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The exit code is the child's only answer: 0 when all conditions held, 1 when one of them did
    // not.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was not read read-only";
    // The parent has no size limit, so this ordinary open shows that the child left the saved
    // value in place.
    EXPECT_EQ(open()->getIntegerForKey("UNLOCK_LEVEL"), 7);
}
