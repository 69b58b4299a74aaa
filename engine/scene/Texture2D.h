#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

// A decoded picture. It keeps its pixels (an SDL surface in RGBA) so that a backend can upload
// it when it first draws it, and again after its drawing context was lost. The backend keeps its
// own handle in the texture and frees it through the release hook.
class Texture2D : public Ref {
public:
    // Takes ownership of the surface; null gives null.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    SDL_Surface* getSurface() const { return surface_; }
    // Different for every texture made in this run, even one made where a freed one was: a
    // renderer that compares frames tells pictures apart by it.
    uint64_t getSerial() const { return serial_; }

    void* getBackendHandle() const { return backendHandle_; }
    void setBackendHandle(void* handle, std::function<void(void*)> releaseHook);
    // Frees the backend's handle (the drawing context went away); the next draw uploads again.
    void releaseBackendHandle();

private:
    Texture2D() = default;

    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    uint64_t serial_ = 0;
    void* backendHandle_ = nullptr;
    std::function<void(void*)> releaseHook_;
};

}  // namespace engine
