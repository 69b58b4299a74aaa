/*
 * Opens a TrueType font and draws text into a white RGBA picture whose alpha is the glyph
 * coverage. render decodes the UTF-8, lets layOut split it into lines, measures them to size the
 * picture, then adds the glyphs into a one-byte coverage buffer that is expanded to RGBA at the
 * end. Wrapping, measuring and drawing all step through advance, so they agree on whole-pixel
 * positions. The const methods need the font info that open has initialised.
 */
#include "engine/scene/TrueTypeFont.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// UTF-8 to code points; a broken sequence becomes U+FFFD, so bad text still draws.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes, and each of those adds
        // six bits. For C3 A9, C3 >> 5 is 6, so one byte follows: 3 << 6 | 0x29 gives 0xE9. A
        // stray continuation byte matches no case and gives -1.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        uint32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(ok ? code : 0xFFFD);
        // After a broken sequence only one byte is skipped, so C3 followed by 'A' yields U+FFFD
        // and then 'A' rather than losing the letter.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// only declares that type.
TrueTypeFont::~TrueTypeFont() = default;

std::shared_ptr<TrueTypeFont> TrueTypeFont::open(const std::string& path) {
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
    font->info_ = std::make_unique<stbtt_fontinfo>();
    if (!path.empty() && FileUtils::getInstance()->getFileData(path, "rb", font->bytes_)) {
        // stbtt_InitFont keeps this pointer instead of copying the data, so bytes_ must not change
        // once the font is open.
        const auto* data = reinterpret_cast<const unsigned char*>(font->bytes_.data());
        const int offset = stbtt_GetFontOffsetForIndex(data, 0);
        if (offset >= 0 && stbtt_InitFont(font->info_.get(), data, offset))
            return font;
    }
    log("TrueTypeFont: font \"%s\" cannot be opened", path.c_str());
    return nullptr;
}

int TrueTypeFont::lineHeight(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize));
    // Descent is normally negative, so subtracting it adds the part below the baseline: 1600 and
    // -400 units at scale 0.01 give 20 pixels.
    return static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale));
}

int TrueTypeFont::advance(uint32_t codepoint, uint32_t next, float scale) const {
    int width = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoint), &width, &bearing);
    const int kern = next ? stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(codepoint), static_cast<int>(next)) : 0;
    // Rounding per character keeps the pen on whole pixels. A next of 0 marks the end of the line
    // and skips kerning.
    return static_cast<int>(std::lround(static_cast<float>(width + kern) * scale));
}

int TrueTypeFont::lineWidth(const std::vector<uint32_t>& line, float scale) const {
    int width = 0;
    for (size_t i = 0; i < line.size(); ++i)
        width += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, scale);
    return width;
}

std::vector<std::vector<uint32_t>> TrueTypeFont::layOut(const std::vector<uint32_t>& text, float scale,
                                                        int wrapWidth) const {
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t code : text) {
        if (code == '\n') {
            lines.emplace_back();
            continue;
        }
        std::vector<uint32_t>& line = lines.back();
        line.push_back(code);
        // A lone character stays even when it is wider than the wrap width; breaking before it
        // would leave an empty line behind.
        if (wrapWidth <= 0 || line.size() < 2 || lineWidth(line, scale) <= wrapWidth)
            continue;
        // Too wide: break at the last space, or before this character when there is none.
        auto space = std::find(line.rbegin(), line.rend(), static_cast<uint32_t>(' '));
        std::vector<uint32_t> rest;
        if (space != line.rend()) {
            // Converts the reverse iterator to an index: in "ab cd" the space gives 3 - 1 = 2, so
            // the line keeps "ab", "cd" moves down and the space is dropped. If the space itself
            // caused the overflow, the next line starts empty.
            const size_t at = static_cast<size_t>(line.rend() - space) - 1;
            rest.assign(line.begin() + static_cast<std::ptrdiff_t>(at) + 1, line.end());
            line.resize(at);
        } else {
            rest.push_back(line.back());
            line.pop_back();
        }
        lines.push_back(std::move(rest));
    }
    return lines;
}

TrueTypeFont::Picture TrueTypeFont::render(const std::string& text, int pixelSize, int wrapWidth,
                                           float alignment) const {
    Picture picture;
    if (text.empty() || pixelSize <= 0)
        return picture;
    const float scale = stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    const int baseline = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
    const int height = lineHeight(pixelSize);
    const int skip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * scale));

    const std::vector<std::vector<uint32_t>> lines = layOut(decodeUtf8(text), scale, wrapWidth);
    std::vector<int> widths;
    for (const auto& line : lines)
        widths.push_back(lineWidth(line, scale));
    // layOut returns at least one line, so the maximum exists. Text made only of line breaks
    // measures 0 and still gets a picture one pixel wide.
    picture.width = std::max(1, *std::max_element(widths.begin(), widths.end()));
    // The line gap counts between lines but not after the last: three lines with skip 24 and
    // height 20 take 2 * 24 + 20 = 68 rows.
    picture.height = skip * static_cast<int>(lines.size() - 1) + height;
    std::vector<uint8_t> coverage(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    std::vector<uint8_t> glyph;
    for (size_t l = 0; l < lines.size(); ++l) {
        // With a picture 100 wide, a line of 60 and alignment 0.5, the pen starts at 20.
        int pen = static_cast<int>(std::lround(static_cast<float>(picture.width - widths[l]) * alignment));
        const int top = static_cast<int>(l) * skip;
        for (size_t i = 0; i < lines[l].size(); ++i) {
            const uint32_t code = lines[l][i];
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(info_.get(), static_cast<int>(code), scale, scale, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            if (w > 0 && h > 0) {
                glyph.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
                stbtt_MakeCodepointBitmap(info_.get(), glyph.data(), w, h, w, scale, scale, static_cast<int>(code));
                for (int y = 0; y < h; ++y) {
                    // The glyph box is relative to the pen on the baseline with y pointing down,
                    // so y0 is negative for parts above the baseline.
                    const int py = top + baseline + y0 + y;
                    for (int x = 0; x < w; ++x) {
                        const int px = pen + x0 + x;
                        // Glyphs can reach beyond their advance, for example left of the first pen
                        // position; pixels outside the picture are cut off.
                        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                            continue;
                        uint8_t& cell = coverage[static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px)];
                        // Neighbouring glyph boxes may overlap, so coverage is added and capped:
                        // 200 + 100 becomes 255 instead of wrapping round to 44.
                        cell = static_cast<uint8_t>(std::min(255, cell + glyph[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]));
                    }
                }
            }
            pen += advance(code, i + 1 < lines[l].size() ? lines[l][i + 1] : 0, scale);
        }
    }
    picture.rgba.resize(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // Colour stays white even where alpha is 0, as straight alpha allows; coverage goes into
        // alpha alone.
        picture.rgba[i * 4] = picture.rgba[i * 4 + 1] = picture.rgba[i * 4 + 2] = 255;
        picture.rgba[i * 4 + 3] = coverage[i];
    }
    return picture;
}

}  // namespace engine
