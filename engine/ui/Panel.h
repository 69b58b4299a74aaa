#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LayerColor;
class Sprite;

// A rectangular container: optional solid background colour and optional background picture,
// both covering its content size. Anchored bottom-left unless the layout says otherwise.
class Panel : public Widget {
public:
    ENGINE_CREATE_FUNC(Panel)
    bool init() override;
    const char* getDescription() const override { return "Panel"; }

    void setBackGroundColor(const Color3B& color);
    // 0 transparent .. 255 opaque.
    void setBackGroundColorOpacity(uint8_t opacity);
    // Shows or removes the solid background (a panel has none until a colour is set).
    void setBackGroundColorEnabled(bool enabled);
    bool isBackGroundColorEnabled() const { return background_ != nullptr; }
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }
    void setBackGroundImage(const std::string& path);

protected:
    Panel() = default;
    void layoutRenderers() override;

private:
    LayerColor* background_ = nullptr;   // child
    Sprite* backgroundImage_ = nullptr;  // child, made on first use
    Color3B backgroundColor_ = Color3B::white();
    uint8_t backgroundOpacity_ = 255;
};

}  // namespace engine
