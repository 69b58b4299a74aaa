#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Clock.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

KeyValueStore*& sharedStore() {
    static KeyValueStore* store = nullptr;
    return store;
}

std::string& defaultPath() {
    static std::string path;
    return path;
}

// The index is the numeric value of ValueType, and these names are what the type column holds. The
// array must stay in the enum's order, or saved rows would load as the wrong type.
const char* kindName(int kind) {
    static const char* const kNames[] = {"bool", "int", "float", "double", "string"};
    return kNames[kind];
}

int kindFromName(const char* name) {
    for (int kind = 0; kind < 5; ++kind) {
        if (std::strcmp(name, kindName(kind)) == 0) {
            return kind;
        }
    }
    return -1;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string formatted(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Whole-text number parsing: a value that is not a number reads as the caller's default.
bool parseDouble(const std::string& text, double& out) {
    // Bool entries are stored as these words, so numeric getters see true as 1 and false as 0.
    if (text == "true" || text == "false") {
        out = text == "true" ? 1.0 : 0.0;
        return true;
    }
    const char* start = text.c_str();
    char* end = nullptr;
    out = std::strtod(start, &end);
    return end != start;
}

bool parseLong(const std::string& text, long long& out) {
    if (text == "true" || text == "false") {
        out = text == "true" ? 1 : 0;
        return true;
    }
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(start, &end, 10);
    if (end == start) {
        return false;
    }
    // strtoll stops at the point or exponent: "3.7" gives 3, but "1e3" gives only 1. Parsing again
    // as a double turns the second into 1000.
    if (*end == '.' || *end == 'e' || *end == 'E') {  // a float read as an integer truncates
        double value;
        parseDouble(text, value);
        // Casting a double outside the long long range is undefined, so the value is clamped to
        // 9e18 either way, just inside the limit of about 9.22e18. An overflow to infinity, such
        // as "1e999", gives 0.
        out = std::isfinite(value) ? static_cast<long long>(std::fmax(std::fmin(value, 9e18), -9e18)) : 0;
    }
    return true;
}

// Runs one statement that returns no rows we need.
int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// SQLite's verdicts on the file itself: it is not a database, or its pages are malformed. Only
// these (and a table that is not ours) mean damage; permissions, I/O errors and locks do not.
bool isDamage(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xFF is 11, SQLITE_CORRUPT.
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The file is readable but SQLite cannot set up what a write (or a WAL read) needs beside it.
bool isReadOnly(int code) {
    return (code & 0xFF) == SQLITE_READONLY;
}

// In a URI '%', '?' and '#' have meanings of their own, so a path holding them must be escaped or
// SQLite would open another name. "/saves/50%#1" becomes
// "file:/saves/50%25%231?mode=ro&immutable=1".
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// Setting up the file for writing failed on the disk (full, or the shared-memory index beside the
// file cannot grow), not on the file's own bytes.
bool isWriteFailure(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

bool hasContent(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// Whether any file the set-aside copy would take (the file or one of its companions) exists.
bool asideNameTaken(const std::string& aside) {
    struct stat info;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        if (::lstat((aside + suffix).c_str(), &info) == 0) {
            return true;
        }
    }
    return false;
}

// Moves `from` to `to` unless `to` exists. A hard link claims the name atomically; where the
// file system has none, a rename after the check above does.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) {
            return true;
        }
        const int why = errno;
        ::unlink(to.c_str());  // the file stays where it was, under its own name only
        errno = why;
        return false;
    }
    if (errno == EEXIST) {
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    if (!sharedStore()) {
        std::string path = defaultPath();
        if (path.empty()) {
            path = FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
        }
        sharedStore() = new KeyValueStore(path);
        EngineLifetimes::created(EngineLifetimes::Singleton::KeyValueStore, &KeyValueStore::destroyInstance);
    }
    return sharedStore();
}

void KeyValueStore::destroyInstance() {
    delete sharedStore();  // the destructor flushes
    sharedStore() = nullptr;
}

// Only records the path: a store already open keeps its own. An empty path brings back the
// built-in location.
void KeyValueStore::setDefaultPath(const std::string& path) {
    defaultPath() = path;
}

// Makes two passes at most. If the first reports damage, from opening or from load(), moveAside()
// renames the file and the second pass creates a new one under the old name. Other failures, or
// damage on the second pass, end in runInMemory(), so the object can still be used.
KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Outcome outcome = openStore();
        if (outcome == Outcome::Ready) {
            outcome = load();
        }
        if (outcome == Outcome::Ready) {
            if (mode_ == Mode::ReadOnly) {
                close();  // everything is in memory; nothing may write the file
                log("KeyValueStore: %s cannot be written (%s, SQLite code %d); showing the saved values, "
                    "changes will not be saved",
                    path_.c_str(), problem_.c_str(), problemCode_);
            }
            return;
        }
        // A file damaged again right after it was moved aside: stay in memory rather than loop.
        if (outcome != Outcome::Damaged || movedAside_ || !moveAside()) {
            break;
        }
    }
    runInMemory();
}

// The result of this flush is dropped, and changes it could not save go with the object; a caller
// who must know calls flush() first.
KeyValueStore::~KeyValueStore() {
    flush();
    close();
}

void KeyValueStore::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// The file opened for reading and writing where it can be; read-only (and immutable, which
// needs no write-ahead index beside the file) where its folder allows no more.
KeyValueStore::Outcome KeyValueStore::openStore() {
    mode_ = Mode::ReadWrite;
    Outcome outcome = connect(false);
    if (outcome == Outcome::Ready && mode_ == Mode::ReadWrite) {
        outcome = prepareForWriting();
    }
    if (outcome == Outcome::FolderReadOnly || (outcome == Outcome::Unavailable && isWriteFailure(problemCode_))) {
        outcome = openReadOnly();
    }
    return outcome;
}

// The file read without anything written beside it, for a folder that allows no writing or a
// disk too full for SQLite's write-ahead index: the saved values still show.
KeyValueStore::Outcome KeyValueStore::openReadOnly() {
    const std::string why = problem_;
    const int code = problemCode_;
    const bool unreadLog = hasContent(path_ + "-wal");
    const Outcome outcome = connect(true);
    if (outcome == Outcome::Ready) {
        mode_ = Mode::ReadOnly;
        problem_ = why;
        problemCode_ = code;
        if (unreadLog) {
            problem_ += "; its write-ahead log cannot be read, so the latest changes may be missing";
        }
    }
    return outcome;
}

// Opens the file and checks, before anything writes, that it is a healthy store of ours.
KeyValueStore::Outcome KeyValueStore::connect(bool immutable) {
    close();
    hasTable_ = false;
    const std::string name = immutable ? immutableUri(path_) : path_;
    const int flags =
        immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        return classify(db_ ? sqlite3_extended_errcode(db_) : code, db_ ? sqlite3_errmsg(db_) : "");
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Emptied so that, after the checks, a non-empty problem_ means a check wrote its own finding.
    // For such findings sqlite3_errmsg() has nothing to say, as SQLite itself raised no error.
    problem_.clear();
    code = checkIntegrity();
    if (code == SQLITE_OK) {
        code = checkShape();
    }
    if (code != SQLITE_OK) {
        return classify(code, problem_.empty() ? sqlite3_errmsg(db_) : problem_);
    }
    // Asked for read and write access, SQLite falls back to read-only on a write-protected file,
    // so a successful open proves nothing about writing.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        mode_ = Mode::ReadOnly;
        problem_ = "the file is read-only";
        problemCode_ = SQLITE_READONLY;
    }
    return Outcome::Ready;
}

// Records the reason, closes the connection and maps the code to the caller's next step. Damage on
// something other than a regular file counts as Unavailable, so moveAside() never renames a folder
// or a device.
KeyValueStore::Outcome KeyValueStore::classify(int code, const std::string& reason) {
    problem_ = reason.empty() ? sqlite3_errstr(code) : reason;
    problemCode_ = code;
    close();
    if (isDamage(code)) {
        return isRegularFile(path_) ? Outcome::Damaged : Outcome::Unavailable;
    }
    return isReadOnly(code) ? Outcome::FolderReadOnly : Outcome::Unavailable;
}

// Write-ahead log with full syncs: a commit is on disk when flush() returns, and a process killed
// at any point leaves either the old or the new state.
KeyValueStore::Outcome KeyValueStore::prepareForWriting() {
    const bool foreignDatabase = !hasTable_ && hasContent(path_);  // only reads have touched it yet
    int code = execute(db_, "PRAGMA journal_mode=WAL");
    if (code == SQLITE_OK) {
        code = execute(db_, "PRAGMA synchronous=FULL");
    }
    if (code == SQLITE_OK && !hasTable_) {
        code =
            execute(db_, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT)");
    }
    if (code == SQLITE_OK) {
        if (foreignDatabase) {
            log("KeyValueStore: %s is an SQLite database without the kv table; added the table, the rest "
                "of the file is as it was",
                path_.c_str());
        }
        hasTable_ = true;
        return Outcome::Ready;
    }
    if (isReadOnly(code)) {  // e.g. a rollback-journal file in a read-only folder: still readable
        mode_ = Mode::ReadOnly;
        problem_ = sqlite3_errmsg(db_);
        problemCode_ = code;
        return Outcome::Ready;
    }
    return classify(code, sqlite3_errmsg(db_));
}

// quick_check walks every page: catches truncation and garbage that a plain open would miss.
int KeyValueStore::checkIntegrity() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    // The first row is "ok" for a healthy file, otherwise the first problem found, so one step is
    // enough.
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const unsigned char* verdict = sqlite3_column_text(statement, 0);
        if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
            problem_ = std::string("integrity check failed: ") +
                       (verdict ? reinterpret_cast<const char*>(verdict) : "no verdict");
            code = SQLITE_CORRUPT;
        } else {
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return code;
}

// The table, when present, must hold exactly the columns key, type, value; anything else is
// not our file, as good as not a database.
int KeyValueStore::checkShape() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1,
                                  &statement, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    // Without a table kv the query yields no rows and columns stays empty, which is accepted. A
    // table with only key and value would give "key,value," and be refused.
    std::string columns;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        columns += std::string(name ? reinterpret_cast<const char*>(name) : "") + ",";
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        return code;
    }
    if (!columns.empty() && columns != "key,type,value,") {
        problem_ = "table kv has columns " + columns;
        // This code makes isDamage() true, so a foreign table leads to moveAside() just as broken
        // pages do.
        return SQLITE_NOTADB;
    }
    hasTable_ = !columns.empty();
    return SQLITE_OK;
}

KeyValueStore::Outcome KeyValueStore::load() {
    values_.clear();
    if (!hasTable_) {  // a new file, or an empty one that could not be written
        return Outcome::Ready;
    }
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &statement, nullptr);
    // code is both loop guard and result: set back to SQLITE_OK after each row, it ends as
    // SQLITE_DONE after the last one or as an error code.
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        const unsigned char* type = sqlite3_column_text(statement, 1);
        const unsigned char* value = sqlite3_column_text(statement, 2);
        int kind = type ? kindFromName(reinterpret_cast<const char*>(type)) : -1;
        // A skipped row is left out of values_ but stays in the table, since flush() touches only
        // the keys in dirty_.
        if (!key || kind < 0) {
            log("KeyValueStore: skipping a row of unknown type in %s", path_.c_str());
        } else {
            // Sized copies: a string value may hold NUL bytes.
            std::string keyText(reinterpret_cast<const char*>(key), sqlite3_column_bytes(statement, 0));
            std::string valueText;
            if (value) {
                valueText.assign(reinterpret_cast<const char*>(value), sqlite3_column_bytes(statement, 2));
            }
            values_[keyText] = Entry{static_cast<ValueType>(kind), std::move(valueText)};
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        // A partial load is discarded, so that some of the values cannot pass for the whole save.
        values_.clear();
        return classify(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    }
    return Outcome::Ready;
}

// Keeps the user's file (and its journal) under a new name: nothing is ever deleted, and a file
// set aside earlier is never replaced (runs on the frame clock all find the same millisecond).
bool KeyValueStore::moveAside() {
    close();
    movedAside_ = true;
    const std::string base = path_ + ".corrupt-" + std::to_string(Clock::nowMillis());
    std::string aside;
    bool moved = false;
    for (int n = 0; n < 1000 && !moved; ++n) {
        aside = n == 0 ? base : base + "-" + std::to_string(n);
        if (asideNameTaken(aside)) {
            continue;
        }
        errno = 0;
        moved = moveWithoutReplacing(path_, aside);
        if (!moved && errno != EEXIST) {
            break;
        }
    }
    if (!moved) {
        problem_ += std::string("; it cannot be moved aside: ") + (errno ? std::strerror(errno) : "no free name");
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string companion = path_ + suffix;
        if (isRegularFile(companion)) {
            std::rename(companion.c_str(), (aside + suffix).c_str());
        }
    }
    log("KeyValueStore: %s is damaged (%s, SQLite code %d); moved it to %s and starting empty", path_.c_str(),
        problem_.c_str(), problemCode_, aside.c_str());
    return true;
}

// The file stays exactly as it is; the game goes on with defaults and its changes in memory.
void KeyValueStore::runInMemory() {
    close();
    values_.clear();
    mode_ = Mode::MemoryOnly;
    log("KeyValueStore: cannot use %s (%s, SQLite code %d); leaving it untouched and keeping values in "
        "memory only",
        path_.c_str(), problem_.c_str(), problemCode_);
}

// The pointer leads into values_ and holds until the key is removed or the map is replaced, so the
// getters use it at once.
const KeyValueStore::Entry* KeyValueStore::find(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Entry* entry = find(key);
    double number;
    if (!entry || !parseDouble(entry->value, number)) {
        return defaultValue;
    }
    // Anything but zero is true, so a stored "0.5" gives true.
    return number != 0.0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Entry* entry = find(key);
    long long number;
    if (!entry || !parseLong(entry->value, number)) {
        return defaultValue;
    }
    // Clamps instead of wrapping: a stored "3e9" is parsed as 3000000000 and returned as
    // 2147483647.
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, number)));
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const Entry* entry = find(key);
    double number;
    if (!entry || !parseDouble(entry->value, number)) {
        return defaultValue;
    }
    return static_cast<float>(number);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Entry* entry = find(key);
    double number;
    if (!entry || !parseDouble(entry->value, number)) {
        return defaultValue;
    }
    return number;
}

// Gives the stored text whatever the type: an integer 4 comes back as "4".
std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Entry* entry = find(key);
    return entry ? entry->value : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, ValueType::Bool, value ? "true" : "false");
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, ValueType::Integer, std::to_string(value));
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    set(key, ValueType::Float, formatted("%.9g", value));  // 9 digits round-trip any float
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    set(key, ValueType::Double, formatted("%.17g", value));  // 17 digits round-trip any double
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, ValueType::String, value);
}

// The typed setters all end here. Setting the same type and text again leaves dirty_ alone and so
// costs no disk write; the same text under another type is a change, because the type column must
// follow.
void KeyValueStore::set(const std::string& key, ValueType type, std::string value) {
    auto found = values_.find(key);
    if (found != values_.end() && found->second.type == type && found->second.value == value) {
        return;
    }
    values_[key] = Entry{type, std::move(value)};
    dirty_[key] = true;
}

// Removing a key that was never saved also leaves a false mark; its DELETE then matches no row.
// Setting the key again before the flush turns the mark back to true.
void KeyValueStore::removeKey(const std::string& key) {
    if (values_.erase(key) != 0) {
        dirty_[key] = false;
    }
}

std::vector<std::pair<std::string, KeyValueStore::ValueType>> KeyValueStore::keysWithTypes() const {
    std::vector<std::pair<std::string, ValueType>> keys;
    keys.reserve(values_.size());
    for (const auto& [key, entry] : values_) {  // a std::map: already in byte order
        keys.emplace_back(key, entry.type);
    }
    return keys;
}

// Marks the present keys as deleted, then empties the map so that a former value cannot make a
// setter return early. With a and b stored and fill setting b and c, dirty_ ends as a false, b
// true, c true: one delete and two writes. fill must not call flush(), which would commit half the
// contents.
bool KeyValueStore::replaceAll(const std::function<void()>& fill) {
    if (mode_ != Mode::ReadWrite) {
        return false;
    }
    auto formerValues = values_;
    auto formerDirty = dirty_;
    for (const auto& [key, entry] : formerValues) {
        dirty_[key] = false;
    }
    values_.clear();
    fill();
    if (flush()) {
        return true;
    }
    // Restores the pending marks too, so changes made before the call are still due at the next
    // flush.
    values_ = std::move(formerValues);
    dirty_ = std::move(formerDirty);
    return false;
}

bool KeyValueStore::flush() {
    if (dirty_.empty()) {
        return true;
    }
    if (mode_ != Mode::ReadWrite || !db_) {
        return false;  // said once when the store opened
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    // IMMEDIATE takes the write lock at the start, so a locked file fails here and not halfway
    // through the changes.
    int code = execute(db_, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK) {
        code = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1,
                                  &upsert, nullptr);
    }
    if (code == SQLITE_OK) {
        code = sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove, nullptr);
    }
    for (auto it = dirty_.begin(); code == SQLITE_OK && it != dirty_.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* statement = it->second ? upsert : remove;
        // Both statements are reused from key to key, and SQLite accepts new bindings only after a
        // reset.
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it->second) {
            // at() relies on a rule kept by set() and removeKey(): a true mark in dirty_ means the
            // key is in values_.
            const Entry& entry = values_.at(key);
            const std::string& value = entry.value;
            sqlite3_bind_text(statement, 2, kindName(static_cast<int>(entry.type)), -1, SQLITE_STATIC);
            sqlite3_bind_text(statement, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        code = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (code == SQLITE_OK) {
        code = execute(db_, "COMMIT");
    }
    if (code != SQLITE_OK) {
        log("KeyValueStore: saving %s failed (%s); changes kept for the next flush", path_.c_str(),
            sqlite3_errmsg(db_));
        // Without this an open transaction would stay behind and the next BEGIN would fail. If
        // BEGIN itself failed, ROLLBACK merely returns an error that is ignored.
        execute(db_, "ROLLBACK");
        return false;
    }
    dirty_.clear();
    return true;
}

}  // namespace engine
