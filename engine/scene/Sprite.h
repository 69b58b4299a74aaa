#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A picture, or a part of one. An empty sprite (no picture) draws nothing but can hold children.
class Sprite : public Node {
public:
    ENGINE_CREATE_FUNC(Sprite)
    // Null when the picture is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    // rect: the part of the texture in pixels, origin top-left.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    ~Sprite() override;

    // Keeps the content size unless the sprite had no picture; null empties the sprite.
    void setTexture(Texture2D* texture);
    // Replaces the picture by another file, taking its size; false (and unchanged) when missing.
    bool setTextureFile(const std::string& filename);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    Sprite() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
