#pragma once

#include <string>
#include <vector>

namespace engine {

// Finds game files along search paths and reads them whole. Relative names are looked up in
// every search path in order; absolute names are used as they are.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of an existing file, or "" when no search path holds it.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Reads the whole file. mode is "r" (text) or "rb" (binary); both return the bytes as
    // stored. Returns false and leaves `out` empty when the file is missing or unreadable.
    bool getFileData(const std::string& filename, const char* mode, std::string& out) const;
    // The whole file as text, "" when missing.
    std::string getStringFromFile(const std::string& filename) const;

    // Folder for save data and other files the game writes; always ends with '/'. Created on
    // first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils();

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
