/*
 * Breaks quads into two triangles for the backend, keeps the stack of clips, and gives the null
 * renderer its counting and recording. Each clip is narrowed when pushed, so the top of the stack
 * is the whole clip in force and a pop restores the outer one without recomputing. The null
 * renderer reads that same top when it records a draw.
 */
#include "engine/scene/Renderer.h"

#include <algorithm>

#include "engine/core/Check.h"

namespace engine {

void Renderer::drawQuad(Texture2D* texture, const AffineTransform& transform, const Rect& rect,
                        const Rect& uv, const Color4B& color) {
    // uv.origin is the texture coordinate of the rectangle's bottom-left corner; uv.size spans to
    // the top-right (texture v grows downwards, so uv.size.height is usually negative).
    Vertex v[4] = {
        {transform.apply({rect.getMinX(), rect.getMinY()}), color, {uv.getMinX(), uv.getMinY()}},
        {transform.apply({rect.getMaxX(), rect.getMinY()}), color, {uv.getMaxX(), uv.getMinY()}},
        {transform.apply({rect.getMaxX(), rect.getMaxY()}), color, {uv.getMaxX(), uv.getMaxY()}},
        {transform.apply({rect.getMinX(), rect.getMaxY()}), color, {uv.getMinX(), uv.getMaxY()}},
    };
    // Both triangles share the diagonal from corner 0 to corner 2.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, 4, indices, 6);
}

void Renderer::pushClip(const Rect& worldRect) {
    ++clipsPushed_;
    // A clip spanning x 50 to 150 pushed inside one spanning 0 to 100 is stored as 50 to 100.
    clips_.push_back(clips_.empty() ? worldRect : clips_.back().intersection(worldRect));
    clipChanged();
}

void Renderer::popClip() {
    if (!ENGINE_CHECK(!clips_.empty(), "Renderer::popClip: no clip was pushed"))
        return;
    clips_.pop_back();
    clipChanged();
}

void NullRenderer::drawTriangles(Texture2D*, const Vertex* vertices, int vertexCount, const int*,
                                 int indexCount) {
    // Counting comes before the early return, so the totals are the same with recording on or off.
    count(indexCount);
    if (!recording_ || !vertices || vertexCount <= 0)
        return;
    // The bounds start from the first vertex, hence the check for an empty array above. They cover
    // every vertex passed, indexed or not, and are not cut to the clip.
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    DrawRecord record;
    record.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
    record.clipped = hasClip();
    if (record.clipped)
        record.clip = currentClip();
    draws_.push_back(record);
}

}  // namespace engine
