#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A picture. Its content size becomes the picture's size when one is loaded.
class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    bool init() override;
    const char* getDescription() const override { return "Image"; }

    // A missing picture shows nothing (the path is logged once) and keeps the size.
    void loadTexture(const std::string& path);
    const std::string& getTextureFile() const { return textureFile_; }

protected:
    ImageView() = default;
    void layoutRenderers() override;

private:
    Sprite* picture_ = nullptr;  // child
    std::string textureFile_;
};

}  // namespace engine
