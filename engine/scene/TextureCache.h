#pragma once

#include <map>
#include <string>

namespace engine {

class Texture2D;

// Pictures by path, decoded once through stb_image (PNG and JPEG) and shared.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The picture at `path` (looked up through FileUtils), or null with a log line when it is
    // missing or cannot be decoded. A failed path is not retried until removeAllTextures().
    Texture2D* addImage(const std::string& path);
    Texture2D* textureForKey(const std::string& path) const;
    // Registers a texture made in memory (labels, generated pictures) under a key.
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    // Frees every backend handle (the drawing context was lost); pictures stay decoded.
    void releaseBackendHandles();
    size_t size() const { return textures_.size(); }

    ~TextureCache();

private:
    TextureCache() = default;

    std::map<std::string, Texture2D*> textures_;  // retained
    std::map<std::string, bool> failed_;
};

}  // namespace engine
