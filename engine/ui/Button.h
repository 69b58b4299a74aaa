#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LabelTTF;
class Sprite;

// A button with a normal, a pressed and a disabled picture. It shows the pressed picture while a
// finger that began on it is inside it, and the disabled picture while it is disabled or not
// bright. A state without a picture of its own shows the normal picture; a picture file that is
// missing shows nothing. Buttons take touches by default.
class Button : public Widget {
public:
    ENGINE_CREATE_FUNC(Button)
    bool init() override;
    const char* getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);

    // Optional caption drawn over the pictures.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);

    enum class Look { Normal, Pressed, Disabled };
    // What the button shows now (for tests and tools).
    Look getLook() const;

protected:
    Button() = default;
    void updateLook() override;
    void layoutRenderers() override;

private:
    LabelTTF* title();

    Sprite* normal_ = nullptr;  // children
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    LabelTTF* title_ = nullptr;  // child, made on first use
    bool hasPressed_ = false;
    bool hasDisabled_ = false;
};

}  // namespace engine
