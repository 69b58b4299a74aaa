#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LabelAtlas;

// Text drawn from a digit atlas (equal glyphs in one picture), centred in the widget; the
// widget's content size follows the text.
class AtlasLabel : public Widget {
public:
    ENGINE_CREATE_FUNC(AtlasLabel)
    const char* getDescription() const override { return "AtlasLabel"; }

    // startCharMap: the character of the atlas's first glyph ("0" for digit atlases; only its
    // first character counts). A missing picture keeps the text but shows nothing.
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setStringValue(const std::string& text);
    const std::string& getStringValue() const { return text_; }

protected:
    AtlasLabel() = default;
    void layoutRenderers() override;

private:
    LabelAtlas* atlas_ = nullptr;  // child; null while there is no usable atlas
    std::string text_;
};

}  // namespace engine
