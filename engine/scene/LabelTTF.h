#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextAlignment { Left, Center, Right };

// Text drawn with a TrueType font (TrueTypeFont, stb_truetype). The text is rendered into a texture when it,
// the font or the size changes, never per frame. It is rendered at twice the font size and drawn
// at half scale, so it stays sharp on large windows. The tint is the node's colour.
class LabelTTF : public Node {
public:
    // fontName: a font file found through FileUtils, or any other name for the default font
    // ("DejaVuSans"; names containing "Bold" take the bold face). dimensions: 0 width means one
    // line; a width wraps the text to it.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), TextAlignment alignment = TextAlignment::Center);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextAlignment alignment);
    ~LabelTTF() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    void setHorizontalAlignment(TextAlignment alignment);
    Texture2D* getTexture() const { return texture_; }

    void draw(Renderer& renderer, const DrawState& state) override;

    // The font file the name resolves to, as FileUtils finds it (a name along the search paths,
    // or an absolute path), "" when no font can be found.
    static std::string resolveFontPath(const std::string& fontName);
    // Closes every opened font (at exit).
    static void closeFonts();

protected:
    LabelTTF() = default;

private:
    void render();

    Texture2D* texture_ = nullptr;  // retained
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
