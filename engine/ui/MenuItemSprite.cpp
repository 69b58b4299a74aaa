/*
 * Switches between up to three child pictures according to the item's enabled and selected flags.
 * The picture setters swap a child through replaceImage(), and the state setters let MenuItem
 * store the flag first. Both then reach updateImagesVisibility(), which reads the flags and picks
 * the picture to show.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/core/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    auto* item = new MenuItemSprite();
    return autoreleased(item, item->initWithNodes(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    if (!initWithCallback(std::move(callback)))
        return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
    // Without this check, setting the same picture again would remove the very child that is about
    // to be added.
    if (image == slot)
        return;
    if (slot)
        removeChild(slot);
    // The slot is emptied before the parent check, so a refused picture leaves its state without
    // one.
    slot = nullptr;
    if (image && image->getParent()) {
        log("MenuItemSprite: a picture that already has a parent cannot be shown; left out");
    } else if (image) {
        addChild(image, zOrder);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        slot = image;
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Setting null keeps the previous size, which is also the area that takes touches.
    if (normal_)
        setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image, 0);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over selected, and a disabled item without its own picture shows the normal
    // one even while selected. With no normal picture, this can stay null and all pictures are
    // hidden.
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image)
            image->setVisible(image == shown);
    }
}

}  // namespace engine
