/*
 * Collects a frame's triangles into batches and hands them to SDL only when the frame ends.
 * beginFrame() fixes the design-to-pixel mapping and the drawable area, drawTriangles() gathers
 * vertices while texture and clip stay the same, and flush() closes a batch into the frame.
 * endFrame() then either skips the frame because it matches the last submitted one, or submits it
 * and keeps it for the next comparison. Textures are uploaded on first draw and tracked in a
 * shared set, so that they can all be released together.
 */
#include "engine/platform/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Texture2D.h"

namespace engine {

namespace {
// Enough to report a broken picture without flooding the log every frame.
constexpr unsigned kMaxUploadFailuresLogged = 8;
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : sdl_(renderer), uploaded_(std::make_shared<UploadSet>()) {
    // Room for 1024 quads (four vertices and six indices each) before either vector has to grow.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    releaseUploadedTextures();
}

void SdlRenderer::releaseUploadedTextures() {
    // Each release runs the hook below, which takes the texture out of the set.
    UploadSet pending = *uploaded_;
    // Walks the copy, because erasing from the set being iterated would invalidate the loop's
    // iterator.
    for (Texture2D* texture : pending)
        texture->releaseBackendHandle(this);
    uploaded_->clear();
    // Whatever was collected so far refers to handles just destroyed, so it is dropped rather than
    // submitted later.
    batchTexture_ = nullptr;
    batchHandle_ = nullptr;
    vertices_.clear();
    indices_.clear();
    frame_.clear();
    invalidate();  // what is on the screen may be gone with the device
}

void SdlRenderer::beginFrame() {
    const Director* director = Director::getInstance();
    const Rect viewport = director->getViewportRect();
    scaleX_ = director->getScaleX();
    scaleY_ = director->getScaleY();
    originX_ = viewport.origin.x;
    originY_ = viewport.origin.y;
    frameHeight_ = director->getFrameSize().height;

    // Black everywhere, then keep drawing inside the design area (letterbox).
    frame_.clear();
    SDL_GetRendererOutputSize(sdl_, &frame_.outputWidth, &frame_.outputHeight);
    SDL_Rect clip;
    // The near edge rounds down and the far edge up, so partly covered pixels are kept: 10.4 to
    // 530.2 on a 540 pixel wide target gives x 10 and width 521.
    clip.x = std::max(0, static_cast<int>(std::floor(viewport.origin.x)));
    clip.y = std::max(0, static_cast<int>(std::floor(viewport.origin.y)));
    clip.w = std::min(frame_.outputWidth, static_cast<int>(std::ceil(viewport.getMaxX()))) - clip.x;
    clip.h = std::min(frame_.outputHeight, static_cast<int>(std::ceil(viewport.getMaxY()))) - clip.y;
    // SDL takes a clip of no size for "no clip": only ever hand it one that has pixels.
    viewportClipped_ = clip.w > 0 && clip.h > 0;
    drawablePixels_ = viewportClipped_ ? clip : SDL_Rect{0, 0, frame_.outputWidth, frame_.outputHeight};
    clipped_ = viewportClipped_;
    clip_ = drawablePixels_;
    batchTexture_ = nullptr;
    batchHandle_ = nullptr;
    clippedAway_ = false;
}

SDL_Rect SdlRenderer::pixelRect(const Rect& design) const {
    SDL_FPoint a = toPixel(Vec2(design.getMinX(), design.getMinY()));
    SDL_FPoint b = toPixel(Vec2(design.getMaxX(), design.getMaxY()));
    SDL_Rect pixels;
    // toPixel() flips y, so the design rectangle's lower edge has the larger pixel y; min and max
    // put the corners back in order.
    pixels.x = static_cast<int>(std::lround(std::min(a.x, b.x)));
    pixels.y = static_cast<int>(std::lround(std::min(a.y, b.y)));
    // The size is the difference of rounded edges, not a rounded size, so neighbouring rectangles
    // share an edge: 10.4 to 20.6 gives x 10 and width 11, where rounding 10.2 would give 10.
    pixels.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - pixels.x;
    pixels.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - pixels.y;
    SDL_Rect inside{0, 0, 0, 0};
    if (!SDL_IntersectRect(&pixels, &drawablePixels_, &inside))
        return SDL_Rect{0, 0, 0, 0};
    return inside;
}

void SdlRenderer::clipChanged() {
    flush();  // what was collected was meant for the previous clip
    if (!hasClip()) {
        clippedAway_ = false;
        clipped_ = viewportClipped_;
        clip_ = drawablePixels_;
        return;
    }
    SDL_Rect clip = pixelRect(currentClip());
    // An empty result leaves clip_ as it was; nothing uses it meanwhile, since drawTriangles()
    // returns early until the clip changes or a new frame begins.
    clippedAway_ = SDL_RectEmpty(&clip);
    if (!clippedAway_) {
        clipped_ = true;
        clip_ = clip;
    }
}

void SdlRenderer::endFrame() {
    // The last batch is still open here and must be in the frame before the comparison.
    flush();
    if (skipsUnchanged_ && lastFrameValid_ && frame_.sameDrawing(lastFrame_)) {
        ++skippedFrames_;
        return;
    }
    submit(frame_);
    // Swapping avoids a copy and lets both frames reuse their buffers; frame_ now holds older data
    // until beginFrame() clears it.
    std::swap(frame_, lastFrame_);
    lastFrameValid_ = true;
    markFrameDrawn();
}

void SdlRenderer::submit(const Frame& frame) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    // Governs batches without a texture; textured ones blend by the mode set in upload().
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (const Batch& batch : frame.batches) {
        SDL_RenderSetClipRect(sdl_, batch.clipped ? &batch.clip : nullptr);
        // The vertex pointer starts at the batch's own first vertex because its indices count from
        // there. A failed batch is logged and the rest are still drawn.
        if (SDL_RenderGeometry(sdl_, batch.handle, frame.vertices.data() + batch.firstVertex,
                               static_cast<int>(batch.vertexCount), frame.indices.data() + batch.firstIndex,
                               static_cast<int>(batch.indexCount)) != 0) {
            log("SdlRenderer: drawing failed: %s", SDL_GetError());
        }
    }
}

void SdlRenderer::Frame::clear() {
    batches.clear();
    vertices.clear();
    indices.clear();
}

bool SdlRenderer::Batch::sameDrawing(const Batch& other) const {
    // The handle is left out because SDL may give a new texture the address of a freed one; the
    // serial stands for the picture. Clip rectangles matter only when clipping is on.
    return textureSerial == other.textureSerial && clipped == other.clipped &&
           (!clipped || SDL_RectEquals(&clip, &other.clip)) && firstVertex == other.firstVertex &&
           vertexCount == other.vertexCount && firstIndex == other.firstIndex && indexCount == other.indexCount;
}

bool SdlRenderer::Frame::sameDrawing(const Frame& other) const {
    // Sizes come first as the cheap test, and they also make the index loop and the memcmp below
    // stay within both frames.
    if (outputWidth != other.outputWidth || outputHeight != other.outputHeight ||
        batches.size() != other.batches.size() || vertices.size() != other.vertices.size() ||
        indices != other.indices)
        return false;
    for (size_t i = 0; i < batches.size(); ++i) {
        if (!batches[i].sameDrawing(other.batches[i]))
            return false;
    }
    // Bit for bit: SDL_Vertex is floats and bytes without padding.
    return vertices.empty() ||
           std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

SDL_FPoint SdlRenderer::toPixel(const Vec2& design) const {
    // Design y grows upwards and pixel y downwards. With frame height 960, origin (20, 0) and
    // scale 1.5, design (100, 100) lands on pixel (170, 810).
    return SDL_FPoint{originX_ + design.x * scaleX_, frameHeight_ - (originY_ + design.y * scaleY_)};
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0 || clippedAway_)
        return;
    // An empty batch also looks up its handle again. That covers the first draw after a flush, and
    // a failed upload, which leaves batchTexture_ at its old value.
    if (texture != batchTexture_ || vertices_.empty()) {
        flush();
        SDL_Texture* handle = texture ? upload(texture) : nullptr;
        if (texture && !handle)
            return;  // cannot be shown; logged by upload()
        batchTexture_ = texture;
        batchHandle_ = handle;
    }
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position = toPixel(v.position);
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord = SDL_FPoint{v.texCoord.x, v.texCoord.y};
        vertices_.push_back(out);
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            // A bad index would make SDL reject the whole batch: drop only this draw.
            vertices_.resize(static_cast<size_t>(base));
            // i indices of this call were added before the bad one, so exactly those are taken
            // back; earlier draws in the batch stay.
            indices_.resize(indices_.size() - static_cast<size_t>(i));
            return;
        }
        // Indices are shifted to the batch: with 4 vertices already collected, 0, 1, 2 become 4,
        // 5, 6.
        indices_.push_back(base + indices[i]);
    }
}

void SdlRenderer::flush() {
    if (!indices_.empty()) {
        Batch batch;
        batch.handle = batchHandle_;
        batch.textureSerial = batchTexture_ ? batchTexture_->getSerial() : 0;
        batch.clipped = clipped_;
        batch.clip = clip_;
        // Sizes are read before the insert below, so they are the batch's start: after 8 vertices,
        // a batch of 4 starts at 8 and the next at 12.
        batch.firstVertex = frame_.vertices.size();
        batch.vertexCount = vertices_.size();
        batch.firstIndex = frame_.indices.size();
        batch.indexCount = indices_.size();
        frame_.batches.push_back(batch);
        frame_.vertices.insert(frame_.vertices.end(), vertices_.begin(), vertices_.end());
        frame_.indices.insert(frame_.indices.end(), indices_.begin(), indices_.end());
        count(static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

SDL_Texture* SdlRenderer::upload(Texture2D* texture) {
    if (void* handle = texture->getBackendHandle(this))
        return static_cast<SDL_Texture*>(handle);
    // RGBA bytes in memory order, whatever the machine's byte order.
    SDL_Texture* handle = texture->getPixels() ? SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                                   texture->getPixelsWide(), texture->getPixelsHigh())
                                               : nullptr;
    // The pitch is bytes per row, four per pixel: a picture 100 pixels wide has rows of 400 bytes.
    // A texture without pixels skips this and is reported as a failure below.
    if (handle && SDL_UpdateTexture(handle, nullptr, texture->getPixels(), texture->getPixelsWide() * 4) != 0) {
        SDL_DestroyTexture(handle);
        handle = nullptr;
    }
    if (!handle) {
        // The count runs over the renderer's whole life. A failed picture stores no handle, so the
        // upload is tried again at its next draw.
        if (++failedUploads_ <= kMaxUploadFailuresLogged)
            log("SdlRenderer: picture of %dx%d cannot be uploaded: %s", texture->getPixelsWide(),
                texture->getPixelsHigh(), SDL_GetError());
        return nullptr;
    }
    // SDL_image gives straight alpha; the vertex colour carries tint and opacity.
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    // The hook holds the set weakly, so it neither keeps the set alive nor touches it once it is
    // gone. The texture pointer it captures serves only as the key to erase.
    std::weak_ptr<UploadSet> registry = uploaded_;
    texture->setBackendHandle(this, handle, [registry, texture](void* h) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(h));
        if (auto set = registry.lock())
            set->erase(texture);
    });
    uploaded_->insert(texture);
    return handle;
}

}  // namespace engine
