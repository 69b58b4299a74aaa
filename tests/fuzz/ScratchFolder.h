#pragma once

// A folder of its own for a fuzz target whose readers load their input from a file: in memory
// (/dev/shm) where there is one, since rewriting a disk file for every input costs more than the
// parsing, and taken away when the target exits.
#include <ftw.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace fuzzscratch {

inline std::string& folderPath() {
    static std::string path;
    return path;
}

inline int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

inline void removeFolder() {
    ::nftw(folderPath().c_str(), removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}

// "/dev/shm/NAME-XXXXXX/" (or under /tmp), made on the first call; the same folder afterwards.
inline const std::string& folder(const char* name) {
    if (folderPath().empty()) {
        struct stat info;
        const bool shm = ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode);
        std::string pattern = std::string(shm ? "/dev/shm/" : "/tmp/") + name + "-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            std::abort();
        folderPath() = pattern + "/";
        std::atexit(removeFolder);
    }
    return folderPath();
}

}  // namespace fuzzscratch
