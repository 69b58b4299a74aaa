#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

// A TrueType font read whole through FileUtils (a folder or an archive) and drawn with
// stb_truetype: the same text path on the desktop and in the Android library.
class TrueTypeFont {
public:
    // White text with its coverage as alpha, rows top to bottom.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    // The font in that file, or null with a log line when it is missing or no TrueType font.
    static std::shared_ptr<TrueTypeFont> open(const std::string& path);

    // How high one line's picture is at that size (ascent to descent, in pixels).
    int lineHeight(int pixelSize) const;
    // The text (UTF-8; '\n' starts a line) at `pixelSize` pixels per em. With a positive
    // `wrapWidth` a line longer than that breaks at its last space that fits (a word longer
    // than the width breaks where it must). Lines sit in the picture as `alignment` says: the
    // share of a line's spare width left of it (0 left, 0.5 centre, 1 right). An empty picture
    // for an empty text.
    Picture render(const std::string& text, int pixelSize, int wrapWidth, float alignment) const;

    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;
    ~TrueTypeFont();

private:
    TrueTypeFont() = default;

    std::vector<std::vector<uint32_t>> layOut(const std::vector<uint32_t>& text, float scale, int wrapWidth) const;
    int lineWidth(const std::vector<uint32_t>& line, float scale) const;
    int advance(uint32_t codepoint, uint32_t next, float scale) const;

    std::string bytes_;  // stb_truetype reads the font from here while it is open
    std::unique_ptr<stbtt_fontinfo> info_;
};

}  // namespace engine
