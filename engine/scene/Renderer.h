#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;

// One corner of a drawn triangle: world position in design units, tint, texture coordinate 0..1.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

// What nodes draw through. The SDL backend maps design units to window pixels; the null
// renderer only counts.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void endFrame() {}

    // The drawing context was recreated (an Android app back from the background): cached
    // drawing state is dropped, the default shaders are built again and every uploaded picture is
    // uploaded again from its decoded pixels.
    virtual void reloadAfterContextLoss() {}
    // Blending, bound program and the other settings drawing starts from.
    virtual void restoreDefaultSettings() {}
    // True once a frame has been drawn since the last call (a loop presents only then).
    bool takeFrameDrawn() {
        bool drawn = frameDrawn_;
        frameDrawn_ = false;
        return drawn;
    }
    // texture may be null (solid colour). Indices address `vertices` three at a time.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;

    unsigned drawCalls() const { return drawCalls_; }
    unsigned triangles() const { return triangles_; }
    // Clips pushed since the counters were last reset (once per frame by the director).
    unsigned clipsPushed() const { return clipsPushed_; }
    void resetCounters() { drawCalls_ = triangles_ = clipsPushed_ = 0; }

    // Clipping. Between pushClip and the matching popClip, drawing lands only inside `worldRect`
    // (world space, design units, axis-aligned) and inside every clip pushed before it: the clip
    // in force is the intersection of the stack. Nodes push their clip while they are visited.
    void pushClip(const Rect& worldRect);
    void popClip();
    bool hasClip() const { return !clips_.empty(); }
    // The clip in force; meaningful only when hasClip().
    const Rect& currentClip() const { return clips_.back(); }
    // True when the clip in force leaves nothing to draw (nodes then skip their subtree).
    bool isClippedAway() const { return hasClip() && clips_.back().isEmpty(); }

    // Draws a quad whose corners are the local rectangle `rect` under `transform`, with texture
    // coordinates `uv` (left, bottom, right, top).
    void drawQuad(Texture2D* texture, const AffineTransform& transform, const Rect& rect, const Rect& uv,
                  const Color4B& color);

protected:
    void count(int indexCount) {
        ++drawCalls_;
        triangles_ += static_cast<unsigned>(indexCount / 3);
    }
    void markFrameDrawn() { frameDrawn_ = true; }
    // After every push and pop: a backend applies currentClip(), or no clip when !hasClip().
    virtual void clipChanged() {}

private:
    unsigned drawCalls_ = 0;
    unsigned triangles_ = 0;
    unsigned clipsPushed_ = 0;
    bool frameDrawn_ = false;
    std::vector<Rect> clips_;  // each entry already intersected with the one below
};

// Draws nothing; counts calls (headless runs, transform benchmarks). Asked to, it also keeps,
// for the frame being drawn, where each draw call landed and the clip in force for it, so tests
// can see what a screen clips.
class NullRenderer : public Renderer {
public:
    struct DrawRecord {
        Rect bounds;  // of the vertices, world space
        bool clipped = false;
        Rect clip;  // the clip in force when `clipped`
    };

    void beginFrame() override { draws_.clear(); }
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;

    // Off by default: headless runs and benchmarks only count.
    void setRecording(bool recording) { recording_ = recording; }
    // The draw calls of the last frame (since beginFrame), in drawing order.
    const std::vector<DrawRecord>& recordedDraws() const { return draws_; }

private:
    bool recording_ = false;
    std::vector<DrawRecord> draws_;
};

}  // namespace engine
