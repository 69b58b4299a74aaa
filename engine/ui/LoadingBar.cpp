/*
 * Shows a bar picture cropped to a percentage of its width. The setters store their value and end
 * in layoutRenderers(), which works out the crop, anchor and position afresh from the picture
 * size, percent and direction.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace engine {

bool LoadingBar::init() {
    Widget::init();
    bar_ = addRendererSprite();
    return true;
}

void LoadingBar::loadTexture(const std::string& path) {
    if (loadSpriteTexture(bar_, path)) {
        // The whole texture's size is kept because the crop is always a share of the full picture.
        pictureSize_ = bar_->getTexture()->getContentSize();
        setContentSize(pictureSize_);
    } else {
        pictureSize_ = Size();
    }
    layoutRenderers();
}

void LoadingBar::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    layoutRenderers();
}

void LoadingBar::setDirection(LoadingBarDirection direction) {
    direction_ = direction;
    layoutRenderers();
}

void LoadingBar::layoutRenderers() {
    if (!bar_)
        return;
    const Size& size = getContentSize();
    float shown = pictureSize_.width * static_cast<float>(percent_) / 100.0f;
    bool fromLeft = direction_ == LoadingBarDirection::Left;
    if (bar_->getTexture()) {
        // Growing from the right keeps the right-hand part: at 30 percent of a picture 200 wide,
        // 60 is shown and the crop starts at 140.
        float left = fromLeft ? 0 : pictureSize_.width - shown;
        bar_->setTextureRect(Rect(left, 0, shown, pictureSize_.height));
    }
    // The visible part stays pinned to the edge it grows from.
    bar_->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0.5f));
    bar_->setPosition(fromLeft ? 0 : size.width, size.height / 2);
}

}  // namespace engine
