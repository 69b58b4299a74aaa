/*
 * Builds pictures from raw RGBA bytes or an SDL surface and tracks the uploads that backends
 * attach to them. The surface path packs its rows tightly and ends in createWithPixels, so both
 * ways in share one size check and one serial counter. Handles sit in a list keyed by owner;
 * replacing, releasing and destruction all go through releaseBackendHandle(owner), which runs the
 * hook.
 */
#include "engine/scene/Texture2D.h"

#ifndef __ANDROID__
#include <SDL.h>
#endif

#include <cstring>

namespace engine {

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The product is taken in size_t so that large dimensions do not overflow int; a 2 x 2 picture
    // must bring exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return nullptr;
    auto* texture = new Texture2D();
    static uint64_t lastSerial = 0;
    texture->serial_ = ++lastSerial;
    texture->pixels_ = std::move(rgba);
    texture->width_ = width;
    texture->height_ = height;
    texture->autorelease();
    return texture;
}

#ifndef __ANDROID__
Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    Texture2D* texture = nullptr;
    if (rgba && rgba->w > 0 && rgba->h > 0) {
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        std::vector<uint8_t> pixels(row * static_cast<size_t>(rgba->h));
        // Rows are copied one by one because the pitch may include padding: at width 3 a row holds
        // 12 bytes while the pitch could be 16.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&pixels[row * static_cast<size_t>(y)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        row);
        texture = createWithPixels(rgba->w, rgba->h, std::move(pixels));
    }
    if (rgba && rgba != surface)
        SDL_FreeSurface(rgba);
    SDL_FreeSurface(surface);
    return texture;
}
#endif

Texture2D::~Texture2D() {
    releaseBackendHandle();
}

void* Texture2D::getBackendHandle(const void* owner) const {
    for (const BackendHandle& entry : handles_) {
        if (entry.owner == owner)
            return entry.handle;
    }
    return nullptr;
}

void Texture2D::setBackendHandle(const void* owner, void* handle, std::function<void(void*)> releaseHook) {
    releaseBackendHandle(owner);
    if (handle)
        handles_.push_back(BackendHandle{owner, handle, std::move(releaseHook)});
}

void Texture2D::releaseBackendHandle(const void* owner) {
    for (size_t i = 0; i < handles_.size(); ++i) {
        if (handles_[i].owner != owner)
            continue;
        // setBackendHandle keeps at most one entry per owner, so the first match is enough. The
        // list is not touched after the hook, which may have changed it.
        BackendHandle entry = std::move(handles_[i]);
        handles_.erase(handles_.begin() + static_cast<std::ptrdiff_t>(i));
        if (entry.releaseHook)
            entry.releaseHook(entry.handle);
        return;
    }
}

void Texture2D::releaseBackendHandle() {
    // A hook may look at the texture: each entry leaves the list before its hook runs.
    while (!handles_.empty())
        releaseBackendHandle(handles_.back().owner);
}

}  // namespace engine
