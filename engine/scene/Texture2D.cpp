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
    static uint64_t lastSerial = 0;
    texture->serial_ = ++lastSerial;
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

void Texture2D::setBackendHandle(void* handle, std::function<void(void*)> releaseHook) {
    releaseBackendHandle();
    backendHandle_ = handle;
    releaseHook_ = std::move(releaseHook);
}

void Texture2D::releaseBackendHandle() {
    if (backendHandle_ && releaseHook_)
        releaseHook_(backendHandle_);
    backendHandle_ = nullptr;
    releaseHook_ = nullptr;
}

}  // namespace engine
