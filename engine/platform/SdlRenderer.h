#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/scene/Renderer.h"

namespace engine {

// Draws the node tree through an SDL_Renderer. Design coordinates are mapped to target pixels
// with the director's scale and viewport (as Director::convertToUI does); everything outside the
// viewport stays black. Consecutive triangles with the same texture go out as one
// SDL_RenderGeometry call, so drawCalls() counts real submissions.
//
// A node's clip becomes SDL's clip rectangle: the clip in force is mapped to target pixels like
// the vertices (its edges rounded to the nearest pixel edge, so a pixel is kept when its centre is
// inside) and intersected with the viewport. A change of clip ends the batch being collected.
//
// Pictures are uploaded when first drawn and kept in the Texture2D's backend handle; the upload is
// freed with the texture, or by releaseUploadedTextures() when the device loses its textures.
//
// A frame is collected whole and handed to SDL at endFrame(). With setSkipsUnchangedFrames(true)
// (the window's loop) a frame that would draw exactly what the last one drew (the same pictures,
// vertices and clips, to the bit) is not handed to SDL at all and takeFrameDrawn() stays false,
// so the loop does not present it either; invalidate() forces the next frame out (the window was
// exposed, resized or lost its contents).
class SdlRenderer : public Renderer {
public:
    // Does not own `renderer`; destroy this object before the SDL_Renderer.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    void endFrame() override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;

    // Frees every upload (SDL_RENDER_DEVICE_RESET, or before the SDL_Renderer goes); pictures are
    // uploaded again when next drawn.
    void releaseUploadedTextures();
    // A lost device lost its textures: they are uploaded again when next drawn.
    void reloadAfterContextLoss() override { releaseUploadedTextures(); }
    size_t uploadedTextureCount() const { return uploaded_->size(); }
    // Off by default: every frame is drawn (screenshots and tests read back every frame).
    void setSkipsUnchangedFrames(bool skips) { skipsUnchanged_ = skips; }
    // The next frame is drawn even if it is the same as the last.
    void invalidate() { lastFrameValid_ = false; }
    // Frames not drawn because they matched the last one, since the renderer was made.
    unsigned skippedFrames() const { return skippedFrames_; }

    SDL_Renderer* sdlRenderer() const { return sdl_; }

protected:
    void clipChanged() override;

private:
    using UploadSet = std::unordered_set<Texture2D*>;

    // One SDL_RenderGeometry call of the frame: its picture, its clip and its share of the
    // frame's vertices and indices (indices count from the batch's first vertex).
    struct Batch {
        SDL_Texture* handle = nullptr;
        uint64_t textureSerial = 0;  // 0: no texture
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool sameDrawing(const Batch& other) const;
    };
    struct Frame {
        std::vector<Batch> batches;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        int outputWidth = 0, outputHeight = 0;
        void clear();
        bool sameDrawing(const Frame& other) const;
    };

    SDL_Texture* upload(Texture2D* texture);
    // Ends the batch being collected, adding it to the frame.
    void flush();
    void submit(const Frame& frame);
    SDL_FPoint toPixel(const Vec2& design) const;
    // The target pixels of a design rectangle, inside the viewport; empty when none are.
    SDL_Rect pixelRect(const Rect& design) const;

    SDL_Renderer* sdl_;
    std::shared_ptr<UploadSet> uploaded_;
    unsigned failedUploads_ = 0;

    // The batch being collected.
    Texture2D* batchTexture_ = nullptr;
    SDL_Texture* batchHandle_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // The clip the next batch is drawn under.
    bool clipped_ = false;
    SDL_Rect clip_{0, 0, 0, 0};

    Frame frame_;      // being collected
    Frame lastFrame_;  // the one drawn last
    bool lastFrameValid_ = false;
    bool skipsUnchanged_ = false;
    unsigned skippedFrames_ = 0;

    // Design-to-pixel mapping of the current frame.
    float scaleX_ = 1, scaleY_ = 1;
    float originX_ = 0, originY_ = 0;
    float frameHeight_ = 0;
    // Where drawing may land: the viewport's pixels, or the whole target when it shows none of
    // the viewport (drawing is then not limited to it).
    SDL_Rect drawablePixels_{0, 0, 0, 0};
    bool viewportClipped_ = false;
    bool clippedAway_ = false;  // the clip in force covers no pixel: draws are dropped
};

}  // namespace engine
