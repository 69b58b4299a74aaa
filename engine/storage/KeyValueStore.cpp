#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Clock.h"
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
    if (*end == '.' || *end == 'e' || *end == 'E') {  // a float read as an integer truncates
        double value;
        parseDouble(text, value);
        out = std::isfinite(value) ? static_cast<long long>(std::fmax(std::fmin(value, 9e18), -9e18)) : 0;
    }
    return true;
}

// Runs one statement that returns no rows we need.
int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Errors that mean "this file is not a store we can read", as opposed to a busy or full disk.
bool isDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_PERM || primary == SQLITE_AUTH || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_IOERR;
}

// Outcome of opening the file: fine, damaged (move aside), or unusable for now (keep in memory).
enum class OpenResult { Ok, Damaged, Unavailable };

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    if (!sharedStore()) {
        std::string path = defaultPath();
        if (path.empty()) {
            path = FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
        }
        sharedStore() = new KeyValueStore(path);
    }
    return sharedStore();
}

void KeyValueStore::destroyInstance() {
    delete sharedStore();  // the destructor flushes
    sharedStore() = nullptr;
}

void KeyValueStore::setDefaultPath(const std::string& path) {
    defaultPath() = path;
}

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    if (!open() || load()) {
        return;
    }
    values_.clear();
    std::string reason = damage_;
    if (movedAside_) {  // even the fresh file fails: stay in memory rather than loop
        log("KeyValueStore: cannot read %s (%s); keeping values in memory only", path_.c_str(),
            reason.c_str());
        close();
        return;
    }
    moveAside(reason.c_str());
    open();
}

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

// Opens the file and checks that it is a healthy store; a damaged file is moved aside and a
// fresh one created in its place. Returns false when no database is available at all.
bool KeyValueStore::open() {
    damage_.clear();
    int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 2000);
        // Checks first, before anything writes: a damaged file is moved aside byte for byte.
        code = checkIntegrity();
    }
    if (code == SQLITE_OK) {
        code = checkShape();
    }
    if (code == SQLITE_OK) {
        // Write-ahead log with full syncs: a commit is on disk when flush() returns, and a
        // process killed at any point leaves either the old or the new state.
        code = execute(db_, "PRAGMA journal_mode=WAL");
    }
    if (code == SQLITE_OK) {
        code = execute(db_, "PRAGMA synchronous=FULL");
    }
    if (code == SQLITE_OK) {
        code = execute(
            db_,
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT)");
    }
    if (code == SQLITE_OK) {
        if (sqlite3_db_readonly(db_, "main") == 1) {
            log("KeyValueStore: %s is read-only; changes will not be saved", path_.c_str());
        }
        return true;
    }
    std::string reason = damage_.empty() ? (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) : damage_;
    close();
    if (isDamage(code) && isRegularFile(path_) && !movedAside_) {
        moveAside(reason.c_str());
        return open();
    }
    log("KeyValueStore: cannot open %s (%s); keeping values in memory only", path_.c_str(), reason.c_str());
    return false;
}

// quick_check walks every page: catches truncation and garbage that a plain open would miss.
int KeyValueStore::checkIntegrity() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const unsigned char* verdict = sqlite3_column_text(statement, 0);
        if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
            damage_ = std::string("integrity check failed: ") +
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
// not our file.
int KeyValueStore::checkShape() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1,
                                  &statement, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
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
        damage_ = "table kv has columns " + columns;
        return SQLITE_SCHEMA;
    }
    return SQLITE_OK;
}

bool KeyValueStore::load() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &statement, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        const unsigned char* type = sqlite3_column_text(statement, 1);
        const unsigned char* value = sqlite3_column_text(statement, 2);
        int kind = type ? kindFromName(reinterpret_cast<const char*>(type)) : -1;
        if (!key || kind < 0) {
            log("KeyValueStore: skipping a row of unknown type in %s", path_.c_str());
        } else {
            // Sized copies: a string value may hold NUL bytes.
            std::string keyText(reinterpret_cast<const char*>(key), sqlite3_column_bytes(statement, 0));
            std::string valueText;
            if (value) {
                valueText.assign(reinterpret_cast<const char*>(value), sqlite3_column_bytes(statement, 2));
            }
            values_[keyText] = Entry{static_cast<Kind>(kind), std::move(valueText)};
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        damage_ = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Keeps the user's file (and its journal) under a new name: nothing is ever deleted.
void KeyValueStore::moveAside(const char* reason) {
    close();
    movedAside_ = true;
    std::string aside = path_ + ".corrupt-" + std::to_string(Clock::nowMillis());
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        log("KeyValueStore: %s is unreadable (%s) and cannot be moved aside: %s", path_.c_str(), reason,
            std::strerror(errno));
        return;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string companion = path_ + suffix;
        if (isRegularFile(companion)) {
            std::rename(companion.c_str(), (aside + suffix).c_str());
        }
    }
    log("KeyValueStore: %s is unreadable (%s); moved it to %s and starting empty", path_.c_str(), reason,
        aside.c_str());
}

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
    return number != 0.0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Entry* entry = find(key);
    long long number;
    if (!entry || !parseLong(entry->value, number)) {
        return defaultValue;
    }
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

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Entry* entry = find(key);
    return entry ? entry->value : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Kind::Bool, value ? "true" : "false");
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Kind::Integer, std::to_string(value));
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    set(key, Kind::Float, formatted("%.9g", value));  // 9 digits round-trip any float
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    set(key, Kind::Double, formatted("%.17g", value));  // 17 digits round-trip any double
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Kind::String, value);
}

void KeyValueStore::set(const std::string& key, Kind kind, std::string value) {
    auto found = values_.find(key);
    if (found != values_.end() && found->second.kind == kind && found->second.value == value) {
        return;
    }
    values_[key] = Entry{kind, std::move(value)};
    dirty_[key] = true;
}

void KeyValueStore::removeKey(const std::string& key) {
    if (values_.erase(key) != 0) {
        dirty_[key] = false;
    }
}

bool KeyValueStore::flush() {
    if (dirty_.empty()) {
        return true;
    }
    if (!db_) {
        log("KeyValueStore: %s is not open; %zu changes not saved", path_.c_str(), dirty_.size());
        return false;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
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
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it->second) {
            const Entry& entry = values_.at(key);
            const std::string& value = entry.value;
            sqlite3_bind_text(statement, 2, kindName(static_cast<int>(entry.kind)), -1, SQLITE_STATIC);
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
        execute(db_, "ROLLBACK");
        return false;
    }
    dirty_.clear();
    return true;
}

}  // namespace engine
