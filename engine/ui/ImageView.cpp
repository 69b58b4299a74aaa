/*
 * Draws one picture through a sprite child made in init, which loadTexture fills and
 * layoutRenderers centres.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"

namespace engine {

bool ImageView::init() {
    Widget::init();
    picture_ = addRendererSprite();
    return true;
}

void ImageView::loadTexture(const std::string& path) {
    // Stored before loading, so getTextureFile also reports a path that failed.
    textureFile_ = path;
    if (loadSpriteTexture(picture_, path))
        setContentSize(picture_->getContentSize());
}

void ImageView::layoutRenderers() {
    if (picture_)
        centre(picture_);
}

}  // namespace engine
