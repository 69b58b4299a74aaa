#pragma once

// The APK's assets through the NDK's asset manager: the archive FileUtils reads on Android.
#ifdef __ANDROID__

#include <string>

#include "engine/storage/FileArchive.h"

struct AAssetManager;

namespace engine {

class AssetManagerArchive : public FileArchive {
public:
    // Does not own the manager; it lives as long as the Java object it came from is held.
    explicit AssetManagerArchive(AAssetManager* manager) : manager_(manager) {}

    bool contains(const std::string& name) const override;
    bool read(const std::string& name, std::string& out) const override;
    std::string describe() const override { return "apk:assets/"; }

private:
    AAssetManager* manager_;
};

}  // namespace engine

#endif  // __ANDROID__
