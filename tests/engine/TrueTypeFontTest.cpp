// Text pictures from the game's font through stb_truetype: lines, wrapping, alignment and text
// or fonts that are not what they should be.
#include "engine/scene/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

using engine::TrueTypeFont;

namespace {

// The bounds in the tests are multiples or fractions of this size, so they follow it if it
// changes.
constexpr int kSize = 40;

class TrueTypeFontTest : public ::testing::Test {
protected:
    // The sink is set before the font is opened, so anything logged while opening is collected
    // too. The test on broken text relies on this when it expects no lines at all.
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        font = TrueTypeFont::open("fonts/DejaVuSans.ttf");
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        // Drops the search paths set above, so the next test does not inherit them.
        engine::FileUtils::destroyInstance();
    }

    // Leftmost and rightmost columns with ink in the picture's rows [top, bottom).
    static std::pair<int, int> inkColumns(const TrueTypeFont::Picture& p, int top, int bottom) {
        // These start values mean "no ink found": the result is then {width, -1}, which fails both
        // alignment checks instead of passing by accident.
        int left = p.width, right = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < p.width; ++x) {
                // Four bytes a pixel with alpha last. In a picture 100 wide, the pixel at x = 2, y
                // = 1 has its alpha at (100 + 2) * 4 + 3 = 411. Values up to 128 are taken as
                // faint glyph edges and ignored.
                if (p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3] > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return {left, right};
    }

    std::shared_ptr<TrueTypeFont> font;
    std::vector<std::string> logLines;
};

TEST_F(TrueTypeFontTest, LinesBreakAtNewlinesAndAtTheLastSpaceThatFits) {
    const int line = font->lineHeight(kSize);
    // Two lines are one line height plus one skip tall, so the subtraction leaves the skip. The
    // cases below build on it: if a line were 47 and the skip 46, three lines would be 47 + 2 * 46
    // = 139 tall.
    const int skip = font->render("a\nb", kSize, 0, 0.5f).height - line;  // from line to line
    ASSERT_GT(skip, 0);
    // A wrap width of 0 means no wrapping. The width measured here then serves as the exact limit:
    // at that width the text stays on one line, one pixel less breaks it.
    const TrueTypeFont::Picture one = font->render("Score 120", kSize, 0, 0.5f);
    EXPECT_EQ(one.height, line);
    EXPECT_GT(one.width, kSize * 3);
    EXPECT_EQ(one.rgba.size(), static_cast<size_t>(one.width) * one.height * 4);

    const struct {
        const char* text;
        int wrap;
        int lines;
    } cases[] = {
        {"Score 120", 0, 1},
        {"Score\n120", 0, 2},
        {"Score 120", one.width - 1, 2},   // breaks at the space
        {"Score 120", one.width, 1},       // fits exactly
        {"WWWWWWWWWW", kSize * 2, 5},      // no space: breaks inside the word
        {"a\n\nb", 0, 3},                  // an empty line keeps its height
    };
    for (const auto& c : cases) {
        const TrueTypeFont::Picture p = font->render(c.text, kSize, c.wrap, 0.5f);
        EXPECT_EQ(p.height, line + skip * (c.lines - 1)) << c.text << " wrapped at " << c.wrap;
        if (c.wrap > 0)
            EXPECT_LE(p.width, c.wrap) << c.text;
    }
}

TEST_F(TrueTypeFontTest, AShortLineSitsWhereTheAlignmentSays) {
    const int line = font->lineHeight(kSize);
    const TrueTypeFont::Picture left = font->render("Resume game\nOK", kSize, 0, 0.0f);
    const TrueTypeFont::Picture right = font->render("Resume game\nOK", kSize, 0, 1.0f);
    // Only rows below the first line are searched, so the ink found is that of "OK". Being much
    // shorter than the line above, it lies far from the edge if the alignment is ignored.
    const auto leftInk = inkColumns(left, line, left.height);
    const auto rightInk = inkColumns(right, line, right.height);
    EXPECT_LT(leftInk.first, kSize / 4);
    EXPECT_GT(rightInk.second, right.width - kSize / 4);
}

TEST_F(TrueTypeFontTest, BrokenTextStillDrawsAndAMissingFontIsRefused) {
    // The byte 0xff never occurs in UTF-8, and 0xc3 begins a two-byte character whose second byte
    // is absent. Neither may stop the text from being drawn.
    const TrueTypeFont::Picture broken = font->render("ab\xff\xc3", kSize, 0, 0.5f);
    EXPECT_GT(broken.width, 0);
    EXPECT_TRUE(font->render("", kSize, 0, 0.5f).rgba.empty());
    // Has to come before the failed opens below, which add one line each: one for a file that does
    // not exist, one for a file that exists but holds no font.
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(TrueTypeFont::open("fonts/missing.ttf"), nullptr);
    EXPECT_EQ(TrueTypeFont::open("EmigratedLeve/Level_1.json"), nullptr);  // no font file
    EXPECT_EQ(logLines.size(), 2u);
}

}  // namespace
