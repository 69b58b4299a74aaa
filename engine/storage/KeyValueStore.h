#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

// Persistent booleans, integers, floats and strings, over one SQLite table (key, type, value).
// Reads come from memory; writes are kept in memory and made durable by flush(), which writes
// every changed key in one transaction.
//
// A file that SQLite finds damaged (not a database, malformed pages, not our table) is moved
// aside ("<file>.corrupt-<millis>", with "-N" added when that name is taken) and the store starts
// empty. A file that is healthy but cannot be written (read-only file or folder, a full disk) is
// read and never written. A file that cannot be opened
// or read at all (permissions, I/O errors, locked) is left exactly where it is and the store runs
// on memory only, as does a damaged file that cannot be moved aside. Each of these says so in one
// log line.
class KeyValueStore {
public:
    // The value types a key can hold; a getter of another type converts where it can.
    enum class ValueType { Bool, Integer, Float, Double, String };
    // Whether changes reach the file.
    enum class Mode {
        ReadWrite,   // the file was read and flush() writes it
        ReadOnly,    // the file was read; changes stay in memory
        MemoryOnly,  // the file could not be read and is never written
    };

    // The shared store, opened on first use at getWritablePath() + "UserDefault.sqlite".
    static KeyValueStore* getInstance();
    // Flushes and closes the shared store.
    static void destroyInstance();
    // Where the shared store lives; takes effect at the next getInstance() after destroyInstance().
    static void setDefaultPath(const std::string& path);

    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    bool hasKey(const std::string& key) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void removeKey(const std::string& key);

    // Writes all changes since the last flush in one transaction. Returns false (and keeps the
    // changes pending) when the write fails. Outside ReadWrite mode nothing is written and the
    // result is false; the reason was logged once when the store opened.
    bool flush();

    // Every key with its type, in byte order of the keys.
    std::vector<std::pair<std::string, ValueType>> keysWithTypes() const;
    // Removes every key, lets `fill` set the new contents through the setters, and saves the
    // result in one transaction. When that cannot be saved the store keeps its former contents,
    // in memory and on disk, and the result is false.
    bool replaceAll(const std::function<void()>& fill);

    const std::string& path() const { return path_; }
    Mode mode() const { return mode_; }
    // The file was found damaged and moved aside when the store opened.
    bool movedAside() const { return movedAside_; }

private:
    struct Entry {
        ValueType type;
        std::string value;
    };
    // What opening the file found.
    enum class Outcome { Ready, Damaged, FolderReadOnly, Unavailable };

    Outcome openStore();
    Outcome openReadOnly();
    Outcome connect(bool immutable);
    Outcome classify(int code, const std::string& reason);
    Outcome prepareForWriting();
    void close();
    int checkIntegrity();
    int checkShape();
    Outcome load();
    bool moveAside();
    void runInMemory();
    void set(const std::string& key, ValueType type, std::string value);
    const Entry* find(const std::string& key) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    Mode mode_ = Mode::ReadWrite;
    std::map<std::string, Entry> values_;
    std::map<std::string, bool> dirty_;  // key -> still present (false: deleted)
    std::string problem_;                // why the file cannot be used as it is, for the log line
    int problemCode_ = 0;                // SQLite's extended result code for it
    bool hasTable_ = false;              // the file already holds the table
    bool movedAside_ = false;            // a damaged file is moved aside at most once
};

}  // namespace engine
