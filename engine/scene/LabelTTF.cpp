/*
 * Turns a string into a texture through a cached TrueType font and draws it as one quad. Setters
 * that change a value call render(), which resolves the font, replaces the texture and sets the
 * content size; draw() only places the finished picture inside that size. The font cache is shared
 * by the labels and keyed by resolved path, so different names that lead to the same file use one
 * font.
 */
#include "engine/scene/LabelTTF.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TrueTypeFont.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr float kRenderScale = 2.0f;

// Fonts by file, opened once (a failed one is remembered as null).
std::map<std::string, std::shared_ptr<TrueTypeFont>>& fonts() {
    static std::map<std::string, std::shared_ptr<TrueTypeFont>> cache;
    return cache;
}

const TrueTypeFont* openFont(const std::string& path) {
    if (path.empty())
        return nullptr;
    auto found = fonts().find(path);
    // A failed open is stored too, so a bad file is not tried again until closeFonts() empties the
    // cache. The cache keeps the font alive behind the raw pointer returned here.
    if (found == fonts().end())
        found = fonts().emplace(path, TrueTypeFont::open(path)).first;
    return found->second.get();
}

float alignmentShare(TextAlignment alignment) {
    // Any value other than Left or Right counts as centred.
    return alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Right ? 1.0f : 0.5f;
}

}  // namespace

std::string LabelTTF::resolveFontPath(const std::string& fontName) {
    FileUtils* files = FileUtils::getInstance();
    if (!fontName.empty() && files->isFileExist(fontName))
        return fontName;
    // Also applies to a font file that was not found: a missing "Title-Bold.ttf" falls back to the
    // bold face. Only these two spellings match, so "BOLD" gets the regular one.
    bool bold = fontName.find("Bold") != std::string::npos || fontName.find("bold") != std::string::npos;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string path = std::string("fonts/") + file;
    if (files->isFileExist(path))
        return path;
    // Last resort is the system's font directory; if that fails too, the empty path makes
    // openFont() return null.
    path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    return files->isFileExist(path) ? path : "";
}

void LabelTTF::closeFonts() {
    fonts().clear();
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment) {
    auto* label = new LabelTTF();
    return autoreleased(label, label->initWithString(text, fontName, fontSize, dimensions, alignment));
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment alignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    // Comes after every field is stored, because render() reads them all; going through the
    // setters could render several times.
    render();
    return true;
}

LabelTTF::~LabelTTF() {
    if (texture_)
        texture_->release();
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    render();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_)
        return;
    fontName_ = fontName;
    render();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == fontSize_)
        return;
    fontSize_ = fontSize;
    render();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_)
        return;
    dimensions_ = dimensions;
    render();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    render();
}

void LabelTTF::render() {
    // Dropped first, so the early returns below cannot leave the previous text's picture on show.
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    // Rounds to whole pixels: size 12.3 becomes 24.6 and then 25. A size that rounds to zero or
    // less opens no font.
    const int pixelSize = static_cast<int>(std::lround(fontSize_ * kRenderScale));
    const TrueTypeFont* font = pixelSize > 0 ? openFont(resolveFontPath(fontName_)) : nullptr;
    // Empty text still gets one line of height, so a layout does not collapse when a label is
    // cleared; without a font the height is 0. The requested height is not used here.
    if (!font || text_.empty()) {
        setContentSize(
            Size(dimensions_.width, font ? static_cast<float>(font->lineHeight(pixelSize)) / kRenderScale : 0));
        return;
    }
    // The wrap width is in texture pixels, so 150 units become 300; 0 stands for no wrapping.
    const int wrap = dimensions_.width > 0 ? static_cast<int>(dimensions_.width * kRenderScale) : 0;
    TrueTypeFont::Picture picture = font->render(text_, pixelSize, wrap, alignmentShare(alignment_));
    texture_ = Texture2D::createWithPixels(picture.width, picture.height, std::move(picture.rgba));
    if (!texture_) {
        log("LabelTTF: \"%s\" cannot be rendered", text_.c_str());
        setContentSize(dimensions_);
        return;
    }
    // This reference is given back by the next render() or by the destructor.
    texture_->retain();
    Size size(static_cast<float>(texture_->getPixelsWide()) / kRenderScale,
              static_cast<float>(texture_->getPixelsHigh()) / kRenderScale);
    // A requested dimension replaces the measured one on its own axis, so the box may be larger or
    // smaller than the picture.
    if (dimensions_.width > 0)
        size.width = dimensions_.width;
    if (dimensions_.height > 0)
        size.height = dimensions_.height;
    setContentSize(size);
}

void LabelTTF::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || state.opacity == 0)
        return;
    // The box and the picture can differ in size: a 120 unit wide picture in a 200 unit box starts
    // at x = 0, 40 or 80 for left, centre and right. A picture wider than its box gets a negative
    // offset when centred or right-aligned and spills over.
    const Size& box = getContentSize();
    float w = static_cast<float>(texture_->getPixelsWide()) / kRenderScale;
    float h = static_cast<float>(texture_->getPixelsHigh()) / kRenderScale;
    // The text sits inside its box according to the alignment, vertically centred.
    float x = alignment_ == TextAlignment::Left    ? 0
              : alignment_ == TextAlignment::Right ? box.width - w
                                                   : (box.width - w) / 2;
    float y = (box.height - h) / 2;
    // The texture rectangle starts at 1 and has height -1, which flips the picture vertically for
    // the y-up node space.
    renderer.drawQuad(texture_, state.transform, Rect(x, y, w, h), Rect(0, 1, 1, -1),
                      Color4B(state.color, state.opacity));
}

}  // namespace engine
