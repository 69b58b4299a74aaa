#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LabelTTF;

// A line (or a wrapped block) of TrueType text, centred in the widget. The widget's content size
// follows the text unless a text area is set. The text colour is the widget's colour (setColor).
class Label : public Widget {
public:
    ENGINE_CREATE_FUNC(Label)
    bool init() override;
    const char* getDescription() const override { return "Label"; }

    void setText(const std::string& text);
    const std::string& getStringValue() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // A width wraps the text; (0, 0) is one line that sizes the widget.
    void setTextAreaSize(const Size& size);

protected:
    Label() = default;
    void layoutRenderers() override;

private:
    void refresh();

    LabelTTF* label_ = nullptr;  // child; null when no font could be opened
    std::string text_;
    std::string fontName_;
    float fontSize_ = 20;
    Size area_;
};

}  // namespace engine
