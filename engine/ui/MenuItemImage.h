#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

// A MenuItemSprite made from picture files. A missing picture shows nothing (the path is logged
// once) and, for the normal picture, leaves the item without size.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 MenuCallback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, MenuCallback callback);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
