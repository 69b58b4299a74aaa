#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "assets/AssetTestSupport.h"

using assets::AssetEntry;

TEST(GeneratedPictures, EveryPictureLoadsAtItsListedSize) {
    auto pictures = assetManifest().ofKind(AssetEntry::Kind::Picture);
    // Guards against a manifest that failed to load or lost most of its entries, since the loop
    // below would pass on an empty list.
    ASSERT_GT(pictures.size(), 100u);
    for (const AssetEntry* entry : pictures) {
        SDL_Surface* surface = IMG_Load(generatedPath(entry->path).c_str());
        ASSERT_NE(surface, nullptr) << entry->path << ": " << IMG_GetError();
        EXPECT_EQ(surface->w, entry->width) << entry->path;
        EXPECT_EQ(surface->h, entry->height) << entry->path;
        SDL_FreeSurface(surface);
    }
}

// The backgrounds keep the game's ".jpg" names but hold PNG data (the generator draws PNG
// only). SDL_image picks the decoder by the file's content, so this must keep loading.
TEST(GeneratedPictures, JpegNamedBackgroundsArePngThatSdlImageLoads) {
    for (const char* path : {"MasterMap/bg_game&level&main.jpg", "MasterMap/bg_main.jpg"}) {
        std::string bytes = readWholeFile(generatedPath(path));
        ASSERT_GE(bytes.size(), 8u) << path;
        // The first eight bytes of any PNG file are this fixed signature. It shows what the file
        // really holds, whatever its name ends in.
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
        SDL_Surface* surface = IMG_Load(generatedPath(path).c_str());
        ASSERT_NE(surface, nullptr) << path << ": " << IMG_GetError();
        EXPECT_EQ(surface->w, 720);
        EXPECT_EQ(surface->h, 1280);
        SDL_FreeSurface(surface);
    }
}

// A picture that is all transparent, or all one colour, is a drawing that silently failed.
TEST(GeneratedPictures, NoPictureIsBlank) {
    for (const AssetEntry* entry : assetManifest().ofKind(AssetEntry::Kind::Picture)) {
        SDL_Surface* loaded = IMG_Load(generatedPath(entry->path).c_str());
        ASSERT_NE(loaded, nullptr) << entry->path;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        const Uint8* pixels = static_cast<const Uint8*>(rgba->pixels);
        int opaque = 0;
        bool varied = false;
        Uint32 first = 0;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x) {
                // Rows are stepped by pitch and not by width times four, because SDL may pad the
                // end of a row.
                const Uint8* p = pixels + y * rgba->pitch + x * 4;
                Uint32 value = p[0] | (p[1] << 8) | (p[2] << 16) | (Uint32(p[3]) << 24);
                if (x == 0 && y == 0)
                    first = value;
                // Every pixel is compared with the top left one, and a single difference is
                // enough. Alpha is part of the value, so a shape of one colour on a transparent
                // ground counts as varied.
                varied = varied || value != first;
                opaque += p[3] > 128;
            }
        EXPECT_TRUE(varied) << entry->path;
        // More than a fiftieth of the pixels must be over half opaque. For a 65 by 65 bubble, 4225
        // / 50 is 84, so at least 85 such pixels are needed. This catches pictures that vary only
        // in a few stray dots.
        EXPECT_GT(opaque, rgba->w * rgba->h / 50) << entry->path << " is almost empty";
        SDL_FreeSurface(rgba);
    }
}

// Digit atlases are one row of equal cells starting at '0'; a label finds glyph i at
// x = i * glyph width, so the picture's width must be a whole number of cells.
TEST(GeneratedPictures, DigitAtlasesHoldWholeGlyphCells) {
    int atlases = 0;
    for (const AssetEntry* entry : assetManifest().ofKind(AssetEntry::Kind::Picture)) {
        if (entry->recipe != "digits")
            continue;
        ++atlases;
        int gw = 0, gh = 0;
        // sscanf must fill both numbers, so "35x45" passes while "35" alone returns 1 and stops
        // the test before the division below.
        ASSERT_EQ(std::sscanf(entry->param("glyph").c_str(), "%dx%d", &gw, &gh), 2) << entry->path;
        EXPECT_EQ(entry->width % gw, 0) << entry->path;
        // More than ten cells are allowed, for atlases with extra characters after the digits. A
        // width of 350 with 35-pixel glyphs gives exactly ten.
        EXPECT_GE(entry->width / gw, 10) << entry->path << " lacks digits";
        EXPECT_EQ(entry->height, gh) << entry->path;
    }
    EXPECT_GT(atlases, 0);
    // These two atlases are pinned to a fixed glyph size, so a change to the manifest that is
    // consistent in itself still fails here.
    const AssetEntry* level = assetManifest().find("UI/UI/font/font_level&win&lose.png");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->param("glyph"), "35x45");
    const AssetEntry* coins = assetManifest().find("MasterMap/coins_reward/coins_font.png");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->param("glyph"), "35x45");
}

TEST(GeneratedPictures, BubblesAreSixtyFiveUnitsAndEachKindHasItsOwnSymbol) {
    // The shapes of the goal and piece pictures (the star piece, the cat): a kind that wore one
    // would be popped for a goal it does not count for.
    const std::set<std::string> goalShapes = {"star", "paw"};
    std::set<std::string> colours, symbols;
    for (int kind = 0; kind < 8; ++kind) {
        const AssetEntry* entry = assetManifest().find("bubble_" + std::to_string(kind) + ".png");
        ASSERT_NE(entry, nullptr) << kind;
        EXPECT_EQ(entry->width, 65);
        EXPECT_EQ(entry->height, 65);
        colours.insert(entry->param("colour"));
        symbols.insert(entry->param("symbol"));
        EXPECT_EQ(goalShapes.count(entry->param("symbol")), 0u) << entry->path;
    }
    EXPECT_EQ(colours.size(), 8u);
    EXPECT_EQ(symbols.size(), 8u) << "two kinds would differ by colour alone";
}

// A level's gems come in several colours: the gem goal's pictures show none of them, only a
// colourless stone (every opaque pixel close to grey).
TEST(GeneratedPictures, TheGemGoalPicturesAreColourless) {
    for (const char* path : {"UI/goal/goal_gemgoal.png", "vfx_effect/fx/gem_goal.png"}) {
        SDL_Surface* loaded = IMG_Load(generatedPath(path).c_str());
        ASSERT_NE(loaded, nullptr) << path;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        long chroma = 0, opaque = 0;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x) {
                const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
                if (p[3] < 200)
                    continue;
                chroma += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                ++opaque;
            }
        SDL_FreeSurface(rgba);
        ASSERT_GT(opaque, 0) << path;
        EXPECT_LT(chroma / opaque, 24) << path << " shows a colour";
    }
}

// The level screen's top bar hides the board scrolled under it: its labels stay readable over
// any bubbles. Inside its rounded outline every pixel is opaque.
TEST(GeneratedPictures, TheTopBarIsOpaque) {
    SDL_Surface* loaded = IMG_Load(generatedPath("UI/common/hud_bar_top.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    const int inset = 50;  // clear of the rounded corners
    int seeThrough = 0;
    for (int y = inset; y < rgba->h - inset; ++y)
        for (int x = inset; x < rgba->w - inset; ++x)
            seeThrough += static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] < 255;
    SDL_FreeSurface(rgba);
    EXPECT_EQ(seeThrough, 0);
}

TEST(GeneratedFonts, FontsAreCopiedAndOpen) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    auto fonts = assetManifest().ofKind(AssetEntry::Kind::Font);
    ASSERT_FALSE(fonts.empty());
    for (const AssetEntry* entry : fonts) {
        TTF_Font* font = TTF_OpenFont(generatedPath(entry->path).c_str(), 24);
        EXPECT_NE(font, nullptr) << entry->path << ": " << TTF_GetError();
        // Only a font that opened is closed, and that happens before TTF_Quit() shuts the library
        // down. A failed open is recorded and the remaining fonts are still tried.
        if (font)
            TTF_CloseFont(font);
    }
    TTF_Quit();
}
