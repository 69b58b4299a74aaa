/*
 * Feeds one-line manifests to the art renderer and checks both outcomes: a refusal that carries a
 * matching reason, and a PNG on disk with the entry's size. Each entry goes through the real
 * manifest parser first, so the tests cover the parser's output as the renderer receives it.
 * Output goes to a scratch directory named after the process and the running test.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tools/art/ArtRenderer.h"
#include "tools/assetlib/AssetManifest.h"

namespace {

// The check on parse() is non-fatal, so a line the parser refuses marks the test failed and still
// returns a default entry. Lines passed here must therefore be valid for the parser; only the
// renderer may object to them.
assets::AssetEntry entryFrom(const std::string& line) {
    assets::AssetManifest manifest;
    std::string error;
    EXPECT_TRUE(manifest.parse(line, "test", error)) << error;
    return manifest.entries().empty() ? assets::AssetEntry{} : manifest.entries()[0];
}

std::string scratchFile(const std::string& name) {
    // The process id and test name keep test programs running at the same time from overwriting
    // each other's pictures. current_test_info() is null outside a running test, so call this from
    // a test body only.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("art_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace

// A typo in the manifest must stop the build with a reason, not draw something silently wrong.
TEST(ArtRenderer, RefusesEntriesItCannotDrawAndSaysWhy) {
    // Each reason is a fragment searched for in the error, so the rest of the message may change
    // freely. In the first digits row, ten characters of width 35 need 350 pixels, but the entry
    // says 100; the second has the right width but no glyph height.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"picture a.png 65 65 blob\n", "unknown recipe"},
        {"picture a.png 65 65 bubble colour=teal symbol=heart\n", "unknown colour"},
        {"picture a.png 65 65 bubble colour=red symbol=hexagon\n", "unknown symbol"},
        {"picture a.png 100 45 digits glyph=35x45 chars=0123456789\n", "glyph width x 10"},
        {"picture a.png 350 45 digits glyph=35\n", "glyph=<width>x<height>"},
        {"picture a.png 96 96 round_button glyph=rocket\n", "unknown glyph"},
        {"picture a.png 96 96 button state=hover\n", "unknown state"},
        {"picture a.png 96 96 icon name=sword\n", "unknown icon"},
        {"picture a.png 160 160 gift_reward\n", "count"},
    };
    std::string file = scratchFile("refused.png");
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(art::ArtRenderer::renderToFile(entryFrom(c.line), file, error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " gave: " << error;
    }
}

TEST(ArtRenderer, WritesAPngOfTheEntrysSize) {
    std::string file = scratchFile("bubble.png");
    std::string error;
    ASSERT_TRUE(art::ArtRenderer::renderToFile(
        entryFrom("picture b.png 65 65 bubble colour=red symbol=heart\n"), file, error))
        << error;
    SDL_Surface* surface = IMG_Load(file.c_str());
    ASSERT_NE(surface, nullptr) << IMG_GetError();
    EXPECT_EQ(surface->w, 65);
    EXPECT_EQ(surface->h, 65);
    SDL_FreeSurface(surface);
}
