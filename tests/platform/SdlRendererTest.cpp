#include "engine/platform/SdlRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A picture of one colour.
Texture2D* solidTexture(int w, int h, Color4B color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    return Texture2D::createWithSurface(surface);
}

}  // namespace

// Draws into a memory surface through SDL's software renderer: no window or display needed.
class SdlRendererTest : public EngineTest {
protected:
    void SetUp() override {
        makeTarget(180, 320);  // a quarter of the design: 0.25 px per unit
        useScreen(180, 320);
        scene = runScene();
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        EngineTest::TearDown();  // the scene's textures go first...
        freeTarget();            // ...then the uploads, while the SDL renderer is alive
        LabelTTF::closeFonts();
    }

    void makeTarget(int width, int height) {
        freeTarget();
        target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target, nullptr);
        sdl = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdl);
        director()->setRenderer(renderer.get());
    }
    void freeTarget() {
        renderer.reset();
        if (sdl)
            SDL_DestroyRenderer(sdl);
        if (target)
            SDL_FreeSurface(target);
        sdl = nullptr;
        target = nullptr;
    }
    Color4B pixel(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(target->pixels) + y * target->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    // The colour at a design point after one frame.
    Color4B pixelAt(Vec2 design) {
        Vec2 at = director()->convertToUI(design);
        return pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    Sprite* addSprite(Texture2D* texture, Vec2 position, int z = 0) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(position);
        scene->addChild(sprite, z);
        return sprite;
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    Scene* scene = nullptr;
};

MATCHER_P2(IsColorNear, expected, tolerance, "") {
    return std::abs(arg.r - expected.r) <= tolerance && std::abs(arg.g - expected.g) <= tolerance &&
           std::abs(arg.b - expected.b) <= tolerance;
}

TEST_F(SdlRendererTest, TintOpacityZOrderAndTransformReachThePixels) {
    Texture2D* white = solidTexture(80, 80, Color4B(255, 255, 255, 255));
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 200, 255), 720, 400);
    scene->addChild(layer, -5);
    LayerColor* half = LayerColor::create(Color4B(255, 255, 255, 128), 200, 200);
    half->setPosition(500, 1000);
    scene->addChild(half);
    addSprite(white, Vec2(100, 100))->setColor(Color3B(255, 0, 0));  // tinted red over the blue layer
    Sprite* faded = addSprite(white, Vec2(300, 100));
    faded->setColor(Color3B(0, 255, 0));
    faded->setOpacity(128);
    // The later z-order draws on top, whatever the order of addition.
    addSprite(white, Vec2(500, 700), 2)->setColor(Color3B(255, 255, 0));
    addSprite(white, Vec2(540, 700), 1)->setColor(Color3B(0, 255, 255));
    // Scaled and turned: a 80-unit square at scale 2 rotated 45 degrees reaches 113 units out.
    Sprite* turned = addSprite(white, Vec2(300, 1000));
    turned->setScale(2);
    turned->setRotation(45);

    // Half red, half blue, turned a quarter clockwise: the red left half ends on top.
    SDL_Surface* halves = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 40, 80}, right{40, 0, 40, 80};
    SDL_FillRect(halves, &left, SDL_MapRGBA(halves->format, 255, 0, 0, 255));
    SDL_FillRect(halves, &right, SDL_MapRGBA(halves->format, 0, 0, 255, 255));
    addSprite(Texture2D::createWithSurface(halves), Vec2(100, 1000))->setRotation(90);

    step(1);
    const struct {
        const char* what;
        Vec2 where;
        Color4B expected;
    } kProbes[] = {
        {"red tint", {100, 100}, {255, 0, 0, 255}},
        {"green at half opacity over blue", {300, 100}, {0, 128, 100, 255}},
        {"blue layer", {600, 300}, {0, 0, 200, 255}},
        {"higher z on top", {520, 700}, {255, 255, 0, 255}},
        {"lower z beside it", {575, 700}, {0, 255, 255, 255}},
        {"white at half opacity over black", {600, 1100}, {128, 128, 128, 255}},
        {"background stays black", {100, 700}, {0, 0, 0, 255}},
        {"rotated corner reaches out", {300, 1100}, {255, 255, 255, 255}},
        {"unrotated corner is empty", {375, 1075}, {0, 0, 0, 255}},
        {"clockwise: left half on top", {100, 1020}, {255, 0, 0, 255}},
        {"clockwise: right half below", {100, 980}, {0, 0, 255, 255}},
    };
    for (const auto& probe : kProbes)
        EXPECT_THAT(pixelAt(probe.where), IsColorNear(probe.expected, 3)) << probe.what;
}

TEST_F(SdlRendererTest, OutsideTheDesignAreaStaysBlack) {
    // The whole design fitted into a square picture: 0.25 px per unit, bars of 70 px left and right.
    makeTarget(320, 320);
    director()->setFrameSize(320, 320);
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
    LayerColor* full = LayerColor::create(Color4B(255, 255, 255, 255), 3000, 3000);
    full->setPosition(-1000, -1000);  // larger than the design area on every side
    scene->addChild(full);
    step(1);
    EXPECT_THAT(pixel(30, 160), IsColorNear(Color4B(0, 0, 0, 255), 0));
    EXPECT_THAT(pixel(69, 160), IsColorNear(Color4B(0, 0, 0, 255), 0));
    EXPECT_THAT(pixel(71, 160), IsColorNear(Color4B(255, 255, 255, 255), 0));
    EXPECT_THAT(pixel(248, 10), IsColorNear(Color4B(255, 255, 255, 255), 0));
    EXPECT_THAT(pixel(251, 160), IsColorNear(Color4B(0, 0, 0, 255), 0));
}

TEST_F(SdlRendererTest, ConsecutiveDrawsOfOneTextureAreOneSubmission) {
    Texture2D* a = solidTexture(8, 8, Color4B(255, 255, 255, 255));
    Texture2D* b = solidTexture(8, 8, Color4B(255, 0, 0, 255));
    b->retain();  // not drawn in the first frame, which drains the pool
    for (int i = 0; i < 50; ++i)
        addSprite(a, Vec2(10.0f * i, 100));
    step(1);
    EXPECT_EQ(renderer->drawCalls(), 1u);
    EXPECT_EQ(renderer->triangles(), 100u);

    // Switching textures (or to a solid colour) starts a new submission each time.
    for (int i = 0; i < 10; ++i)
        addSprite(i % 2 ? a : b, Vec2(10.0f * i, 300), 1);
    scene->addChild(LayerColor::create(Color4B(1, 2, 3, 255), 10, 10), 2);
    step(1);
    EXPECT_EQ(renderer->drawCalls(), 1u + 10u + 1u);
    EXPECT_EQ(renderer->uploadedTextureCount(), 2u);
    b->release();
}

TEST_F(SdlRendererTest, TexturesUploadOnceAndAgainAfterTheDeviceLostThem) {
    Texture2D* texture = solidTexture(16, 16, Color4B(0, 255, 0, 255));
    addSprite(texture, Vec2(360, 640));
    LabelTTF* label = LabelTTF::create("42", "", 40);
    label->setPosition(360, 200);
    scene->addChild(label);
    step(1);
    void* firstUpload = texture->getBackendHandle();
    ASSERT_NE(firstUpload, nullptr);
    Texture2D* labelTexture = label->getTexture();
    step(3);
    // An unchanged label keeps its texture and its upload.
    EXPECT_EQ(label->getTexture(), labelTexture);
    EXPECT_EQ(texture->getBackendHandle(), firstUpload);
    EXPECT_EQ(renderer->uploadedTextureCount(), labelTexture ? 2u : 1u);

    renderer->releaseUploadedTextures();
    EXPECT_EQ(texture->getBackendHandle(), nullptr);
    EXPECT_EQ(renderer->uploadedTextureCount(), 0u);
    SDL_FillRect(target, nullptr, 0);
    step(1);
    EXPECT_NE(texture->getBackendHandle(), nullptr);
    EXPECT_THAT(pixelAt(Vec2(360, 640)), IsColorNear(Color4B(0, 255, 0, 255), 0));

    // A texture that goes away takes its upload with it.
    scene->removeAllChildren();
    step(1);
    EXPECT_EQ(renderer->uploadedTextureCount(), 0u);
}
