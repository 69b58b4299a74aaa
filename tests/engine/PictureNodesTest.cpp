/*
 * Checks sprites, the texture cache, digit labels and text labels without opening a window. The
 * fixture writes its own pictures to a temporary folder and makes that folder the only search
 * path, so sizes are known and a missing name is really missing. Log lines are collected so that a
 * test can count them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "storage/TempFolder.h"
#include "support/EngineTest.h"

using namespace engine;

// Pictures written by the test, read back through the search paths as the game reads its own.
class PictureNodesTest : public EngineTest {
protected:
    void SetUp() override {
        folder = testsupport::makeTempFolder();
        FileUtils::getInstance()->setSearchPaths({folder});
        writePng("pic.png", 40, 30);
        writePng("digits.png", 35 * 10, 45);  // ten glyphs of 35 x 45 from "0"
        // The sink holds a pointer to this fixture and outlives it unless removed, which is why
        // TearDown clears it before anything else.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        setLogSink(nullptr);
        EngineTest::TearDown();
    }
    // The folder and name are joined as they are, so the folder has to end with a separator. A
    // failed ASSERT leaves only this helper; SetUp carries on after it.
    void writePng(const std::string& name, int w, int h) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
        ASSERT_EQ(IMG_SavePNG(surface, (folder + name).c_str()), 0);
        SDL_FreeSurface(surface);
    }

    std::string folder;
    std::vector<std::string> logLines;
};

TEST_F(PictureNodesTest, SpritesTakeTheirPictureSizeWithoutAWindow) {
    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The picture is decoded once and shared.
    Sprite* again = Sprite::create("pic.png");
    EXPECT_EQ(again->getTexture(), sprite->getTexture());
    // Both sprites came from one cache entry. The digits picture is on disk as well but is not
    // loaded until something asks for it.
    EXPECT_EQ(TextureCache::getInstance()->size(), 1u);
}

TEST_F(PictureNodesTest, AMissingPictureGivesNullAndOneLogLine) {
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    // Two failed attempts, one line: a picture already reported as missing is not reported again.
    EXPECT_EQ(logLines.size(), 1u);
    // Creating a sprite without a name is no failure. It gives a usable sprite of size 0 by 0, not
    // null.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(PictureNodesTest, UnusedTexturesCanBeDropped) {
    // The RefPtr keeps the sprite, and with it the texture, alive when the step drains the pool.
    // That makes pic.png count as used while digits.png does not.
    RefPtr<Sprite> kept = Sprite::create("pic.png");
    TextureCache::getInstance()->addImage("digits.png");
    step(1);  // drain the pool: the digits are held by the cache alone
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_NE(TextureCache::getInstance()->textureForKey("pic.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("digits.png"), nullptr);
}

TEST_F(PictureNodesTest, DigitAtlasLabelsAreOneGlyphWidePerCharacterAndDrawInOneCall) {
    LabelAtlas* label = LabelAtlas::create("120", "digits.png", 35, 45, '0');
    ASSERT_NE(label, nullptr);
    // Width is characters times glyph width: 3 x 35 = 105 here, and 5 x 35 = 175 for the longer
    // text.
    EXPECT_EQ(label->getContentSize(), Size(105, 45));
    label->setString("98765");
    EXPECT_EQ(label->getContentSize(), Size(175, 45));
    NullRenderer renderer;
    label->visit(renderer, DrawState());
    EXPECT_EQ(renderer.drawCalls(), 1u);
    // Five glyphs of two triangles each, sent together in a single draw call.
    EXPECT_EQ(renderer.triangles(), 10u);
    // A glyph width of zero is refused with null.
    EXPECT_EQ(LabelAtlas::create("1", "digits.png", 0, 45, '0'), nullptr);
}

TEST_F(PictureNodesTest, TextLabelsMeasureTheirTextAndRenderOnlyOnChange) {
    LabelTTF* label = LabelTTF::create("Level 12", "DejaVuSans", 30);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr) << "no default font found";
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 60);
    // The exact height depends on the font, so anything from 27 to 43 is accepted.
    EXPECT_NEAR(one.height, 35, 8);
    Texture2D* texture = label->getTexture();
    label->setString("Level 12");
    EXPECT_EQ(label->getTexture(), texture);  // same text: nothing rendered again
    label->setString("Level 123");
    EXPECT_GT(label->getContentSize().width, one.width);
}
