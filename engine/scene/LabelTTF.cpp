#include "engine/scene/LabelTTF.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr float kRenderScale = 2.0f;

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> cache;
    return cache;
}

TTF_Font* openFont(const std::string& path, int pixelSize) {
    if (path.empty() || pixelSize <= 0)
        return nullptr;
    auto key = std::make_pair(path, pixelSize);
    auto found = fonts().find(key);
    if (found != fonts().end())
        return found->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("LabelTTF: SDL_ttf cannot start: %s", TTF_GetError());
        return nullptr;
    }
    // Read through FileUtils, so that a font inside an archive opens like one in a folder. SDL_ttf
    // reads the file while the font is open: its bytes stay for the whole run.
    static std::map<std::string, std::string> fontFiles;
    std::string& bytes = fontFiles[path];
    if (bytes.empty())
        FileUtils::getInstance()->getFileData(path, "rb", bytes);
    SDL_RWops* stream = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!font)
        log("LabelTTF: font \"%s\" cannot be opened: %s", path.c_str(), TTF_GetError());
    fonts()[key] = font;
    return font;
}

}  // namespace

std::string LabelTTF::resolveFontPath(const std::string& fontName) {
    FileUtils* files = FileUtils::getInstance();
    if (!fontName.empty() && files->isFileExist(fontName))
        return fontName;
    bool bold = fontName.find("Bold") != std::string::npos || fontName.find("bold") != std::string::npos;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string path = std::string("fonts/") + file;
    if (files->isFileExist(path))
        return path;
    path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    return files->isFileExist(path) ? path : "";
}

void LabelTTF::closeFonts() {
    for (auto& entry : fonts()) {
        if (entry.second)
            TTF_CloseFont(entry.second);
    }
    fonts().clear();
    while (TTF_WasInit())
        TTF_Quit();  // balanced: every TTF_Init counts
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
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    TTF_Font* font =
        openFont(resolveFontPath(fontName_), static_cast<int>(std::lround(fontSize_ * kRenderScale)));
    if (!font || text_.empty()) {
        setContentSize(
            Size(dimensions_.width, font ? static_cast<float>(TTF_FontHeight(font)) / kRenderScale : 0));
        return;
    }
    int align = alignment_ == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : alignment_ == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);
    SDL_Color white{255, 255, 255, 255};
    Uint32 wrap = dimensions_.width > 0 ? static_cast<Uint32>(dimensions_.width * kRenderScale) : 0;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), white, wrap);
    texture_ = Texture2D::createWithSurface(surface);
    if (!texture_) {
        log("LabelTTF: text cannot be rendered: %s", TTF_GetError());
        setContentSize(dimensions_);
        return;
    }
    texture_->retain();
    Size size(static_cast<float>(texture_->getPixelsWide()) / kRenderScale,
              static_cast<float>(texture_->getPixelsHigh()) / kRenderScale);
    if (dimensions_.width > 0)
        size.width = dimensions_.width;
    if (dimensions_.height > 0)
        size.height = dimensions_.height;
    setContentSize(size);
}

void LabelTTF::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || state.opacity == 0)
        return;
    const Size& box = getContentSize();
    float w = static_cast<float>(texture_->getPixelsWide()) / kRenderScale;
    float h = static_cast<float>(texture_->getPixelsHigh()) / kRenderScale;
    // The text sits inside its box according to the alignment, vertically centred.
    float x = alignment_ == TextAlignment::Left    ? 0
              : alignment_ == TextAlignment::Right ? box.width - w
                                                   : (box.width - w) / 2;
    float y = (box.height - h) / 2;
    renderer.drawQuad(texture_, state.transform, Rect(x, y, w, h), Rect(0, 1, 1, -1),
                      Color4B(state.color, state.opacity));
}

}  // namespace engine
