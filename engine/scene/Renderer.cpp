#include "engine/scene/Renderer.h"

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
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, 4, indices, 6);
}

}  // namespace engine
