#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

// A decoded picture. It keeps its pixels (RGBA, straight alpha, rows top to bottom, no padding)
// so that a backend can upload it when it first draws it, and again after its drawing context was
// lost. The backend keeps its own handle in the texture and frees it through the release hook.
class Texture2D : public Ref {
public:
    // Takes the pixels, width * height * 4 bytes; null for an empty picture or a wrong size.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    // The desktop's pictures made by SDL (tools, test pictures): takes ownership of
    // the surface and copies its pixels; null gives null.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const uint8_t* getPixels() const { return pixels_.data(); }
    // Different for every texture made in this run, even one made where a freed one was: a
    // renderer that compares frames tells pictures apart by it.
    uint64_t getSerial() const { return serial_; }

    // The handle of the backend `owner` that uploaded the picture, or null. Each backend keeps
    // its own: two renderers drawing the same picture in turn (a comparison of backends) do not
    // free each other's uploads.
    void* getBackendHandle(const void* owner) const;
    // The first backend's handle, or null (for a backend's own checks).
    void* getBackendHandle() const { return handles_.empty() ? nullptr : handles_.front().handle; }
    // Replaces `owner`'s handle (its old one is released first).
    void setBackendHandle(const void* owner, void* handle, std::function<void(void*)> releaseHook);
    // Frees every backend's handle (the drawing context went away); the next draw uploads again.
    void releaseBackendHandle();
    void releaseBackendHandle(const void* owner);

private:
    Texture2D() = default;

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    uint64_t serial_ = 0;
    struct BackendHandle {
        const void* owner;
        void* handle;
        std::function<void(void*)> releaseHook;
    };
    std::vector<BackendHandle> handles_;
};

}  // namespace engine
