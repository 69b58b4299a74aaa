#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/scene/Renderer.h"

namespace engine {

// Draws the node tree with OpenGL ES 2.0 only: one shader pair, textured triangles batched per
// picture into a streamed vertex and index buffer, straight-alpha blending, clips as scissor
// rectangles. Design coordinates map to the surface's pixels with the director's scale and
// viewport, as the desktop's SdlRenderer maps them; outside the viewport stays black. Solid
// colours draw with a white 1x1 picture so that they batch like any picture.
//
// Needs the drawing context current on the calling thread for every call after construction.
// The context can be lost (an Android app back from the background gets a new one): then
// reloadAfterContextLoss() forgets the dead objects, compiles the shaders again and uploads every
// picture it had uploaded again from its decoded pixels.
class GlesRenderer : public Renderer {
public:
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Compiles the default shaders and makes the buffers; false (with a log line) when no context
    // is current or the driver refuses them. Drawing before a successful initialise() draws nothing.
    bool initialise();
    bool isInitialised() const { return program_ != 0; }

    void reloadAfterContextLoss() override;
    void restoreDefaultSettings() override;

    void beginFrame() override;
    void endFrame() override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;

    // Deletes every GL object while the context is still current (before it is destroyed on
    // purpose); pictures are uploaded again when next drawn.
    void releaseGlObjects();
    // The pixels of the bound framebuffer's lower-left width x height, RGBA, rows top to bottom.
    static std::vector<uint8_t> readPixels(int width, int height);

    size_t uploadedTextureCount() const { return state_->uploaded.size(); }
    // Textures uploaded since construction, counting uploads again after a context loss.
    unsigned uploadsDone() const { return uploadsDone_; }

protected:
    void clipChanged() override;

private:
    // What release hooks of uploaded pictures need after the renderer is gone or its context
    // changed: a name of a dead context must not be deleted (the number may be taken again).
    struct SharedState {
        std::unordered_set<Texture2D*> uploaded;
        unsigned generation = 0;
        // The picture bound, cached; a deleted picture is no longer bound (its name may come back).
        unsigned boundTexture = 0;
    };
    struct GlVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;  // GL window coordinates: origin bottom-left
        bool empty() const { return w <= 0 || h <= 0; }
    };

    bool buildProgram();
    void makeWhiteTexture();
    unsigned upload(Texture2D* texture);
    unsigned uploadPixels(Texture2D* texture);
    void flush();
    void bindTexture(unsigned name);
    void applyScissor(const PixelRect& rect);
    PixelRect pixelRect(const Rect& design) const;
    void forgetContextObjects();

    std::shared_ptr<SharedState> state_;
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    int transformLocation_ = -1;
    unsigned uploadsDone_ = 0;
    unsigned failedUploads_ = 0;

    // The batch being collected.
    Texture2D* batchTexture_ = nullptr;
    unsigned batchHandle_ = 0;
    std::vector<GlVertex> vertices_;
    std::vector<uint16_t> indices_;

    // This frame's mapping and where drawing may land.
    float frameWidth_ = 0, frameHeight_ = 0;
    float scaleX_ = 1, scaleY_ = 1, originX_ = 0, originY_ = 0;
    PixelRect drawable_;
    bool clippedAway_ = false;
};

}  // namespace engine
