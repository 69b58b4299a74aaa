#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileArchive;

// Finds game files along search paths and reads them whole. A search path is a folder or an
// archive (the APK's assets, a zip file); relative names are looked up in every search path in
// order, the first that holds the file wins; absolute names are used as they are.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Folders; archives added before are dropped.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // An archive as one more search path, in the same order as folders.
    void addSearchArchive(std::shared_ptr<FileArchive> archive, bool front = false);
    // Folders as given, archives by their description.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of an existing file in a folder, or "" when no search path holds it or the first
    // that holds it is an archive (whose files have no path: read them with getFileData).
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

    // Where a relative name is first found: the index into the search paths, -1 for none.
    int locate(const std::string& filename, std::string* folderPath) const;

    std::vector<std::string> searchPaths_;
    std::vector<std::shared_ptr<FileArchive>> archives_;  // per search path; null for a folder
    std::string writablePath_;
};

}  // namespace engine
