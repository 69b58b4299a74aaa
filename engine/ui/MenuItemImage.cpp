/*
 * Loads up to three picture files as sprites and hands them to initWithNodes() to build the item.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {
Node* pictureOrNothing(const std::string& file) {
    if (file.empty())
        return nullptr;
    Sprite* sprite = Sprite::create(file);
    // The empty sprite still fills its slot, so a state whose picture failed to load shows
    // nothing. An empty path gives null instead, and that state falls back to the normal picture.
    return sprite ? sprite : Sprite::create();
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     MenuCallback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback) {
    auto* item = new MenuItemImage();
    bool ok = item->initWithNodes(pictureOrNothing(normalFile), pictureOrNothing(selectedFile),
                                  pictureOrNothing(disabledFile), std::move(callback));
    return autoreleased(item, ok);
}

}  // namespace engine
