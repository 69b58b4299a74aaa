#pragma once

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
    // texture may be null (solid colour). Indices address `vertices` three at a time.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;

    unsigned drawCalls() const { return drawCalls_; }
    unsigned triangles() const { return triangles_; }
    void resetCounters() { drawCalls_ = triangles_ = 0; }

    // Draws a quad whose corners are the local rectangle `rect` under `transform`, with texture
    // coordinates `uv` (left, bottom, right, top).
    void drawQuad(Texture2D* texture, const AffineTransform& transform, const Rect& rect, const Rect& uv,
                  const Color4B& color);

protected:
    void count(int indexCount) {
        ++drawCalls_;
        triangles_ += static_cast<unsigned>(indexCount / 3);
    }

private:
    unsigned drawCalls_ = 0;
    unsigned triangles_ = 0;
};

// Draws nothing; counts calls (headless runs, transform benchmarks).
class NullRenderer : public Renderer {
public:
    void drawTriangles(Texture2D*, const Vertex*, int, const int*, int indexCount) override {
        count(indexCount);
    }
};

}  // namespace engine
