/*
 * Keeps a child text node in step with the stored text, font, size and area. Each setter stores
 * its value and then pushes all four again through refresh(), which also resizes the widget.
 */
#include "engine/ui/Label.h"

#include "engine/scene/LabelTTF.h"

namespace engine {

bool Label::init() {
    Widget::init();
    label_ = LabelTTF::create("", fontName_, fontSize_);
    if (label_)
        addChild(label_, kRendererZOrder);
    return true;
}

void Label::setText(const std::string& text) {
    text_ = text;
    refresh();
}

void Label::setFontName(const std::string& fontName) {
    fontName_ = fontName;
    refresh();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    refresh();
}

void Label::setTextAreaSize(const Size& size) {
    area_ = size;
    refresh();
}

void Label::refresh() {
    if (!label_)
        return;
    label_->setFontName(fontName_);
    label_->setFontSize(fontSize_);
    label_->setDimensions(area_);
    label_->setString(text_);
    // Both sides must be positive for the area to become the widget's size. An area of 200 by 0
    // takes the label's measured size, so this has to follow setString().
    setContentSize(area_.width > 0 && area_.height > 0 ? area_ : label_->getContentSize());
}

void Label::layoutRenderers() {
    if (label_)
        centre(label_);
}

}  // namespace engine
