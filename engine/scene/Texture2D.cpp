#include "engine/scene/Texture2D.h"

#include <SDL.h>

namespace engine {

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    auto* texture = new Texture2D();
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            delete texture;
            return nullptr;
        }
    }
    texture->surface_ = surface;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    releaseBackendHandle();
    if (surface_)
        SDL_FreeSurface(surface_);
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
