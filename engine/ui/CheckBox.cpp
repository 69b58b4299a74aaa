/*
 * Draws a box from three background sprites and two mark sprites, and flips the mark when a touch
 * ends inside. The load method records which optional pictures were named; updateLook combines
 * those flags with the widget state and selected_ to set what is visible.
 */
#include "engine/ui/CheckBox.h"

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine {

bool CheckBox::init() {
    Widget::init();
    setTouchEnabled(true);
    background_ = addRendererSprite(0);
    backgroundPressed_ = addRendererSprite(1);
    backgroundDisabled_ = addRendererSprite(2);
    cross_ = addRendererSprite(3);
    crossDisabled_ = addRendererSprite(4);
    updateLook();
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    // The normal background alone decides the content size.
    if (loadSpriteTexture(background_, background))
        setContentSize(background_->getContentSize());
    hasPressed_ = !backgroundSelected.empty();
    loadSpriteTexture(backgroundPressed_, backgroundSelected);
    loadSpriteTexture(cross_, cross);
    hasDisabled_ = !backgroundDisabled.empty();
    loadSpriteTexture(backgroundDisabled_, backgroundDisabled);
    hasCrossDisabled_ = !crossDisabled.empty();
    loadSpriteTexture(crossDisabled_, crossDisabled);
    updateLook();
}

void CheckBox::setSelectedState(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    updateLook();
}

void CheckBox::onTouchEnded(Touch* touch) {
    // Taken before the base handler runs, because its listener may move or detach the box and
    // change the answer.
    bool inside = hitTest(touch->getLocation());
    RefPtr<CheckBox> self(this);  // the touch listener may drop the box from its tree
    Widget::onTouchEnded(touch);
    if (!inside)
        return;
    setSelectedState(!selected_);
    // A copy is called, so a listener that replaces itself through addEventListenerCheckBox is not
    // destroyed while it runs.
    CheckBoxEventListener listener = listener_;
    if (listener)
        listener(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

void CheckBox::updateLook() {
    bool disabled = !isEnabled() || !isBright();
    bool showDisabled = disabled && hasDisabled_;
    bool showPressed = !disabled && isHighlighted() && hasPressed_;
    backgroundDisabled_->setVisible(showDisabled);
    backgroundPressed_->setVisible(showPressed);
    background_->setVisible(!showDisabled && !showPressed);
    // Chosen apart from the background: a disabled box with a disabled background but no disabled
    // mark shows backgroundDisabled_ under the normal cross_.
    bool markDisabled = disabled && hasCrossDisabled_;
    crossDisabled_->setVisible(selected_ && markDisabled);
    cross_->setVisible(selected_ && !markDisabled);
}

void CheckBox::layoutRenderers() {
    for (Sprite* sprite : {background_, backgroundPressed_, backgroundDisabled_, cross_, crossDisabled_}) {
        if (sprite)
            centre(sprite);
    }
}

}  // namespace engine
