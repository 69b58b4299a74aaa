/*
 * Cuts a picture into a grid of equal cells and draws a string as one batch of quads, one for each
 * byte that has a cell. initWithString fixes the grid and must run before the label is useful;
 * setString then only stores the text and resizes the box. draw rebuilds the vertices from the
 * stored text each time it is called.
 */
#include "engine/scene/LabelAtlas.h"

#include <vector>

#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* label = new LabelAtlas();
    return autoreleased(label, label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap));
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (itemWidth <= 0 || itemHeight <= 0)
        return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture)
        return false;
    // This reference is given back in the destructor. A failure above leaves texture_ null, so
    // there is nothing to release then.
    texture->retain();
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startCharMap;
    // Only whole cells count: a picture 165 pixels wide with 16-pixel glyphs has 10 columns, and
    // the last 5 pixels are unused. A picture narrower than one glyph gives 0 columns, which draw
    // checks before dividing by columns_.
    columns_ = texture->getPixelsWide() / itemWidth;
    rows_ = texture->getPixelsHigh() / itemHeight;
    setAnchorPoint(Vec2(0, 0));
    // Must follow the item sizes, since the content size is computed from them.
    setString(text);
    return true;
}

LabelAtlas::~LabelAtlas() {
    if (texture_)
        texture_->release();
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(static_cast<float>(text.size() * itemWidth_), static_cast<float>(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || text_.empty() || columns_ <= 0 || state.opacity == 0)
        return;
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float h = static_cast<float>(texture_->getPixelsHigh());
    const Color4B color(state.color, state.opacity);
    std::vector<Vertex>& vertices = vertices_;
    std::vector<int>& indices = indices_;
    vertices.clear();
    indices.clear();
    for (size_t i = 0; i < text_.size(); ++i) {
        // Without the unsigned cast, bytes above 127 could turn negative. With a start character
        // of 48, '3' (51) gives glyph 3.
        int glyph = static_cast<unsigned char>(text_[i]) - startChar_;
        if (glyph < 0 || glyph >= columns_ * rows_)
            continue;  // not in the atlas: leave a gap
        // With 10 columns, glyph 13 lies in column 3 of row 1.
        float u0 = static_cast<float>((glyph % columns_) * itemWidth_) / w;
        float u1 = u0 + static_cast<float>(itemWidth_) / w;
        float v0 = static_cast<float>((glyph / columns_) * itemHeight_) / h;
        float v1 = v0 + static_cast<float>(itemHeight_) / h;
        float x0 = static_cast<float>(i * itemWidth_), x1 = x0 + static_cast<float>(itemWidth_);
        float y1 = static_cast<float>(itemHeight_);
        // Taken from the vertex count, not from i, because skipped characters add no vertices.
        int base = static_cast<int>(vertices.size());
        // Texture rows run downwards while node y runs upwards, so the bottom corners take v1.
        vertices.push_back({state.transform.apply({x0, 0}), color, {u0, v1}});
        vertices.push_back({state.transform.apply({x1, 0}), color, {u1, v1}});
        vertices.push_back({state.transform.apply({x1, y1}), color, {u1, v0}});
        vertices.push_back({state.transform.apply({x0, y1}), color, {u0, v0}});
        // Two triangles share the diagonal from corner 0 to 2; a second glyph, with base 4, adds
        // 4, 5, 6, 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }
    if (!indices.empty()) {
        renderer.drawTriangles(texture_, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
    }
}

}  // namespace engine
