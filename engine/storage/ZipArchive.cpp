#include "engine/storage/ZipArchive.h"

#include <zip.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        log("ZipArchive: %s cannot be opened: %s", path.c_str(), zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, path));
}

ZipArchive::~ZipArchive() {
    zip_discard(archive_);  // read only: nothing to write back
}

long long ZipArchive::locate(const std::string& name) const {
    // Folder entries end with '/'; a name asked for never does, so it never finds one.
    if (name.empty() || name.back() == '/')
        return -1;
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_GUESS);
}

bool ZipArchive::contains(const std::string& name) const {
    return locate(name) >= 0;
}

bool ZipArchive::read(const std::string& name, std::string& out) const {
    out.clear();
    const long long index = locate(name);
    if (index < 0)
        return false;
    zip_stat_t info;
    zip_file_t* file = nullptr;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &info) != 0 ||
        !(info.valid & ZIP_STAT_SIZE) ||
        !(file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0))) {
        log("ZipArchive: %s in %s cannot be read: %s", name.c_str(), path_.c_str(), zip_strerror(archive_));
        return false;
    }
    std::string data(static_cast<size_t>(info.size), '\0');
    const zip_int64_t got = data.empty() ? 0 : zip_fread(file, &data[0], info.size);
    const bool whole = got == static_cast<zip_int64_t>(info.size);
    if (!whole)
        log("ZipArchive: %s in %s is damaged: %s", name.c_str(), path_.c_str(), zip_file_strerror(file));
    zip_fclose(file);
    if (whole)
        out = std::move(data);
    return whole;
}

}  // namespace engine
