/*
 * Gives a widget an optional colour layer and an optional picture as children. The layer exists
 * only while the colour is enabled, so background_ doubles as the enabled flag. Colour and opacity
 * are stored apart from it and outlive its removal. layoutRenderers() fits both children to the
 * content size.
 */
#include "engine/ui/Panel.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace engine {

bool Panel::init() {
    Widget::init();
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Panel::setBackGroundColor(const Color3B& color) {
    backgroundColor_ = color;
    // This makes the layer if there is none, so background_ is set when the next line uses it.
    setBackGroundColorEnabled(true);
    background_->setColor(color);
}

void Panel::setBackGroundColorOpacity(uint8_t opacity) {
    // Stored even without a layer, so one made later starts with this opacity.
    backgroundOpacity_ = opacity;
    if (background_)
        background_->setOpacity(opacity);
}

void Panel::setBackGroundColorEnabled(bool enabled) {
    if (enabled == (background_ != nullptr))
        return;
    if (!enabled) {
        background_->removeFromParent();
        background_ = nullptr;
        return;
    }
    const Size& size = getContentSize();
    background_ = LayerColor::create(Color4B(backgroundColor_, backgroundOpacity_), size.width, size.height);
    background_->setContentSize(size);  // also when the panel is still empty
    addChild(background_, kRendererZOrder);
}

void Panel::setBackGroundImage(const std::string& path) {
    if (!backgroundImage_) {
        backgroundImage_ = addRendererSprite(1);
    }
    loadSpriteTexture(backgroundImage_, path);
    layoutRenderers();
}

void Panel::layoutRenderers() {
    const Size& size = getContentSize();
    if (background_)
        background_->setContentSize(size);
    if (backgroundImage_) {
        centre(backgroundImage_);
        // The picture is stretched over the panel.
        const Size& picture = backgroundImage_->getContentSize();
        // A picture 50 wide in a panel 200 wide gets a scale of 4. A side of 0 keeps a scale of 1,
        // which avoids dividing by zero.
        backgroundImage_->setScaleX(picture.width > 0 ? size.width / picture.width : 1);
        backgroundImage_->setScaleY(picture.height > 0 ? size.height / picture.height : 1);
    }
}

}  // namespace engine
