/*
 * Switches between three sprites that lie on top of each other, so that one of them is visible at
 * a time. The load methods note whether a state was given a path, and updateLook weighs that
 * against getLook to pick the sprite. The caption is a further child that the title setters create
 * on demand.
 */
#include "engine/ui/Button.h"

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace engine {

bool Button::init() {
    Widget::init();
    setTouchEnabled(true);
    normal_ = addRendererSprite(0);
    pressed_ = addRendererSprite(1);
    disabled_ = addRendererSprite(2);
    // Must follow the three sprites, which updateLook uses without a null check.
    updateLook();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& path) {
    // Only the normal picture sets the content size, and only when it loads.
    if (loadSpriteTexture(normal_, path))
        setContentSize(normal_->getContentSize());
    updateLook();
}

void Button::loadTexturePressed(const std::string& path) {
    // Follows the path and not the result of the load, so a named picture that fails still takes
    // the place of the normal one.
    hasPressed_ = !path.empty();
    loadSpriteTexture(pressed_, path);
    updateLook();
}

void Button::loadTextureDisabled(const std::string& path) {
    hasDisabled_ = !path.empty();
    loadSpriteTexture(disabled_, path);
    updateLook();
}

Button::Look Button::getLook() const {
    // Tested first, so a disabled button never looks pressed.
    if (!isEnabled() || !isBright())
        return Look::Disabled;
    return isHighlighted() ? Look::Pressed : Look::Normal;
}

void Button::updateLook() {
    Look look = getLook();
    // With look Pressed and no pressed picture both flags are false, which leaves normal_ visible.
    bool showPressed = look == Look::Pressed && hasPressed_;
    bool showDisabled = look == Look::Disabled && hasDisabled_;
    pressed_->setVisible(showPressed);
    disabled_->setVisible(showDisabled);
    normal_->setVisible(!showPressed && !showDisabled);
}

void Button::layoutRenderers() {
    for (Node* renderer : {static_cast<Node*>(normal_), static_cast<Node*>(pressed_),
                           static_cast<Node*>(disabled_), static_cast<Node*>(title_)}) {
        if (renderer)
            centre(renderer);
    }
}

LabelTTF* Button::title() {
    if (!title_) {
        title_ = LabelTTF::create("", "", 20);
        if (!title_)
            return nullptr;
        addChild(title_, kRendererZOrder + 3);
        centre(title_);
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    if (LabelTTF* label = title())
        label->setString(text);
}

std::string Button::getTitleText() const {
    // Reads without calling title(), so asking creates no caption.
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontName) {
    if (LabelTTF* label = title())
        label->setFontName(fontName);
}

void Button::setTitleFontSize(float size) {
    if (LabelTTF* label = title())
        label->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    if (LabelTTF* label = title())
        label->setColor(color);
}

}  // namespace engine
