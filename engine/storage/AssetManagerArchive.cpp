/*
 * Looks files up in an Android asset manager and reads them whole; each call opens its own asset
 * and closes it again, so no handle is kept between calls.
 */
#include "engine/storage/AssetManagerArchive.h"

#ifdef __ANDROID__

#include <android/asset_manager.h>

#include "engine/core/Log.h"

namespace engine {

bool AssetManagerArchive::contains(const std::string& name) const {
    // AAssetManager_open finds files only, never folders.
    AAsset* asset = name.empty() ? nullptr : AAssetManager_open(manager_, name.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset)
        return false;
    AAsset_close(asset);
    return true;
}

bool AssetManagerArchive::read(const std::string& name, std::string& out) const {
    out.clear();
    AAsset* asset = name.empty() ? nullptr : AAssetManager_open(manager_, name.c_str(), AASSET_MODE_BUFFER);
    if (!asset)
        return false;
    const off64_t length = AAsset_getLength64(asset);
    // A zero-length asset skips the loop below and succeeds with an empty `out`.
    std::string data(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    size_t used = 0;
    while (used < data.size()) {
        // One call may return fewer bytes than asked: of 10 bytes, a first read of 4 leaves 6 to
        // fetch from data[4].
        const int got = AAsset_read(asset, &data[used], data.size() - used);
        if (got <= 0)
            break;
        used += static_cast<size_t>(got);
    }
    AAsset_close(asset);
    // An early end or a read error leaves `used` short; `out` is still empty from the clear at the
    // top.
    if (used != data.size()) {
        log("AssetManagerArchive: %s cannot be read whole", name.c_str());
        return false;
    }
    out = std::move(data);
    return true;
}

}  // namespace engine

#endif  // __ANDROID__
