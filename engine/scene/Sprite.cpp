/*
 * Draws one rectangle of a texture as a quad. Loading goes through setTexture, which holds the
 * sprite's reference to the texture, and setTextureRect, which picks the pixels and sizes the
 * node. At draw time the pixel rectangle becomes fractions of the texture, while position comes
 * from the transform in the DrawState.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace engine {

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    return autoreleased(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture)
        return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    return autoreleased(sprite, texture && sprite->initWithTexture(texture, rect));
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture)
        return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    init();
    setTexture(texture);
    // Must follow setTexture, which on an empty sprite selects the whole texture and would
    // overwrite a smaller rect.
    setTextureRect(rect);
    return true;
}

Sprite::~Sprite() {
    if (texture_)
        texture_->release();
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_)
        return;
    bool hadPicture = texture_ != nullptr;
    if (texture)
        texture->retain();
    if (texture_)
        texture_->release();
    texture_ = texture;
    // Swapping one picture for another keeps the old pixel rectangle: a sprite showing 32x32 of
    // one sheet shows the same 32x32 area of the next.
    if (texture && !hadPicture)
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::setTextureFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture)
        return false;
    setTexture(texture);
    // Needed because setTexture leaves the rectangle alone when the sprite already had a picture.
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || state.opacity == 0)
        return;
    float w = static_cast<float>(texture_->getPixelsWide());
    float h = static_cast<float>(texture_->getPixelsHigh());
    if (w <= 0 || h <= 0)
        return;
    // Pixels to fractions: x 32 to 64 in a texture 128 wide gives 0.25 to 0.5.
    float left = textureRect_.getMinX() / w, right = textureRect_.getMaxX() / w;
    float top = textureRect_.getMinY() / h, bottom = textureRect_.getMaxY() / h;
    if (flipX_)
        std::swap(left, right);
    if (flipY_)
        std::swap(top, bottom);
    // The texture rectangle starts at the bottom edge, so its height is negative unless flipY_
    // swapped the edges: rows 0 to 32 of 64 give y 0.5, height -0.5.
    const Size& size = getContentSize();
    renderer.drawQuad(texture_, state.transform, Rect(0, 0, size.width, size.height),
                      Rect(left, bottom, right - left, top - bottom), Color4B(state.color, state.opacity));
}

}  // namespace engine
