/*
 * Turns a path into a shared picture: addImage looks in textures_, then in failed_, and otherwise
 * reads the file, decodes it and stores the result through addTexture. The cache holds one
 * reference per entry and gives it back when the entry is replaced or removed, or when the cache
 * is destroyed. The pointers it returns carry no extra reference, so a user that keeps one must
 * retain it.
 */
#include "engine/scene/TextureCache.h"

#include <stb/stb_image.h>

#include <vector>

#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/scene/Texture2D.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
TextureCache*& instance() {
    static TextureCache* cache = nullptr;
    return cache;
}
// PNG or JPEG to RGBA through stb_image, the same decoder on the desktop and on Android.
Texture2D* decode(const std::string& bytes) {
    int width = 0, height = 0, channels = 0;
    // stb_image takes the length as an int, hence the upper bound. The final 4 asks for RGBA
    // whatever the file holds, so the buffer has width * height * 4 bytes even when channels comes
    // back as 3.
    stbi_uc* pixels = bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)
                          ? nullptr
                          : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels)
        return nullptr;
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return Texture2D::createWithPixels(width, height, std::move(rgba));
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance()) {
        instance() = new TextureCache();
        EngineLifetimes::created(EngineLifetimes::Singleton::TextureCache, &TextureCache::destroyInstance);
    }
    return instance();
}

void TextureCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* cached = textureForKey(path))
        return cached;
    // The cache lookup comes first, so a texture registered through addTexture under a path that
    // failed earlier is still returned.
    if (path.empty() || failed_.count(path))
        return nullptr;
    std::string bytes;
    if (!FileUtils::getInstance()->getFileData(path, "rb", bytes)) {
        log("TextureCache: picture \"%s\" not found", path.c_str());
        failed_[path] = true;
        return nullptr;
    }
    Texture2D* texture = decode(bytes);
    if (!texture) {
        log("TextureCache: picture \"%s\" cannot be decoded: %s", path.c_str(), stbi_failure_reason());
        failed_[path] = true;
        return nullptr;
    }
    addTexture(path, texture);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture)
        return;
    // Retain before removing the old entry: if the same texture is added again under its key and
    // the cache holds its last reference, the count goes 1, 2, 1 instead of reaching 0 and freeing
    // it.
    texture->retain();
    removeTextureForKey(key);
    textures_[key] = texture;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto found = textures_.find(path);
    if (found == textures_.end())
        return;
    found->second->release();
    textures_.erase(found);
}

void TextureCache::removeAllTextures() {
    for (auto& entry : textures_)
        entry.second->release();
    textures_.clear();
    failed_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference, so nobody else has retained the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::releaseBackendHandles() {
    for (auto& entry : textures_)
        entry.second->releaseBackendHandle();
}

}  // namespace engine
