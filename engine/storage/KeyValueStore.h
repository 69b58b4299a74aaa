#pragma once

#include <map>
#include <string>

struct sqlite3;

namespace engine {

// Persistent booleans, integers, floats and strings, over one SQLite table (key, type, value).
// Reads come from memory; writes are kept in memory and made durable by flush(), which writes
// every changed key in one transaction. A corrupt or unreadable file is moved aside
// ("<file>.corrupt-<millis>") and the store starts empty, with a log line.
class KeyValueStore {
public:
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
    // changes pending) when the write fails.
    bool flush();

    const std::string& path() const { return path_; }

private:
    enum class Kind { Bool, Integer, Float, Double, String };
    struct Entry {
        Kind kind;
        std::string value;
    };

    bool open();
    void close();
    int checkIntegrity();
    int checkShape();
    bool load();
    void moveAside(const char* reason);
    void set(const std::string& key, Kind kind, std::string value);
    const Entry* find(const std::string& key) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Entry> values_;
    std::map<std::string, bool> dirty_;  // key -> still present (false: deleted)
    std::string damage_;                 // why the file was found unreadable
    bool movedAside_ = false;            // a damaged file is moved aside at most once
};

}  // namespace engine
