#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/storage/FileArchive.h"

namespace engine {

namespace {

FileUtils*& instance() {
    static FileUtils* shared = nullptr;
    return shared;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// Directories are not files: a search path that happens to hold a folder of that name must not
// shadow a real file further down the list.
bool isReadableFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// mkdir -p: creates every missing folder of `path`. Returns false when the folder cannot exist.
bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where save data lives unless the app says otherwise: the XDG data folder of the user.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) {  // relative values are invalid and must be ignored
        return withTrailingSlash(xdg) + "bubble/";
    }
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home)) {
        return withTrailingSlash(home) + ".local/share/bubble/";
    }
    return "./";
}

// Reads straight into the result, sized from the file's length up front, so a file costs one
// allocation and one copy whatever its size. The loop still follows the file to its real end:
// a length of 0 (special files) or a file that grows while it is read are read whole too.
bool readWholeFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    const size_t expected =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    std::string data(expected + 1, '\0');  // one spare byte: the end is seen without growing
    size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            data.resize(data.size() * 2);
        }
        const ssize_t got = ::read(fd, &data[used], data.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<size_t>(got);
    }
    ::close(fd);
    data.resize(used);
    out = std::move(data);
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!instance()) {
        instance() = new FileUtils();
        EngineLifetimes::created(EngineLifetimes::Singleton::FileUtils, &FileUtils::destroyInstance);
    }
    return instance();
}

void FileUtils::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

FileUtils::FileUtils() = default;

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    archives_.assign(paths.size(), nullptr);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
        archives_.insert(archives_.begin(), nullptr);
    } else {
        searchPaths_.push_back(path);
        archives_.push_back(nullptr);
    }
}

void FileUtils::addSearchArchive(std::shared_ptr<FileArchive> archive, bool front) {
    if (!archive) {
        return;
    }
    const std::string name = archive->describe();
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), name);
        archives_.insert(archives_.begin(), std::move(archive));
    } else {
        searchPaths_.push_back(name);
        archives_.push_back(std::move(archive));
    }
}

int FileUtils::locate(const std::string& filename, std::string* folderPath) const {
    for (size_t i = 0; i < searchPaths_.size(); ++i) {
        if (const FileArchive* archive = archives_[i].get()) {
            if (archive->contains(filename)) {
                return static_cast<int>(i);
            }
            continue;
        }
        std::string candidate = withTrailingSlash(searchPaths_[i]) + filename;
        if (isReadableFile(candidate)) {
            *folderPath = candidate;
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    if (isAbsolute(filename)) {
        return isReadableFile(filename) ? filename : "";
    }
    std::string path;
    locate(filename, &path);
    return path;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    if (filename.empty()) {
        return false;
    }
    if (isAbsolute(filename)) {
        return isReadableFile(filename);
    }
    std::string path;
    return locate(filename, &path) >= 0;
}

bool FileUtils::getFileData(const std::string& filename, const char* mode, std::string& out) const {
    out.clear();
    // On this platform text and binary reads are the same bytes; the mode is still checked so a
    // typo does not silently read something else than the caller meant.
    if (!mode || (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)) {
        log("FileUtils: unsupported read mode \"%s\" for %s", mode ? mode : "(null)", filename.c_str());
        return false;
    }
    if (filename.empty()) {
        return false;
    }
    std::string path;
    if (isAbsolute(filename)) {
        path = isReadableFile(filename) ? filename : "";
    } else {
        const int found = locate(filename, &path);
        if (found >= 0 && archives_[static_cast<size_t>(found)]) {
            return archives_[static_cast<size_t>(found)]->read(filename, out);
        }
    }
    if (path.empty()) {
        return false;
    }
    if (!readWholeFile(path, out)) {
        log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    getFileData(filename, "r", text);
    return text;
}

std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (!makeFolders(path)) {
        log("FileUtils: cannot create the writable folder %s: %s", path.c_str(), std::strerror(errno));
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withTrailingSlash(path);
}

}  // namespace engine
