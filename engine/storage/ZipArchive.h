#pragma once

#include <memory>
#include <string>

#include "engine/storage/FileArchive.h"

typedef struct zip zip_t;

namespace engine {

// A zip file read through libzip: the desktop's stand-in for the APK's assets.
class ZipArchive : public FileArchive {
public:
    // The archive at `path`, or null with a log line when it is missing or not a zip file.
    static std::unique_ptr<ZipArchive> open(const std::string& path);
    ~ZipArchive() override;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool contains(const std::string& name) const override;
    bool read(const std::string& name, std::string& out) const override;
    std::string describe() const override { return path_; }

private:
    ZipArchive(zip_t* archive, std::string path) : archive_(archive), path_(std::move(path)) {}
    // The entry's index, or -1 when there is no file of that name.
    long long locate(const std::string& name) const;

    zip_t* archive_;
    std::string path_;
};

}  // namespace engine
