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

// --- clipping ---

namespace {

// A node that clips what it holds to `clip` (its own space), placed at `position`.
Node* clipNode(Vec2 position, Rect clip) {
    Node* node = Node::create();
    node->setPosition(position);
    node->setClipRect(clip);
    return node;
}

LayerColor* fill(Color4B color, Rect where) {
    LayerColor* layer = LayerColor::create(color, where.size.width, where.size.height);
    layer->setPosition(where.origin);
    return layer;
}

const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kRed(255, 0, 0, 255);

}  // namespace

class SdlRendererClipTest : public SdlRendererTest {
protected:
    // The pixels of a world rectangle (design units) in the target, top-left origin.
    Rect pixelsOf(const Rect& design) {
        Vec2 a = director()->convertToUI(Vec2(design.getMinX(), design.getMinY()));
        Vec2 b = director()->convertToUI(Vec2(design.getMaxX(), design.getMaxY()));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }

    struct Area {
        Rect design;  // world space
        Color4B color;
    };
    // Checks every pixel of the target: inside an area it has the colour of the last area that
    // holds it, outside every area it is black; a pixel within one pixel of an area's edge may be
    // either. Returns the number of wrong pixels and describes the first.
    int wrongPixels(const std::vector<Area>& areas, std::string& first) {
        std::vector<Rect> pixels;
        for (const Area& area : areas)
            pixels.push_back(pixelsOf(area.design));
        int wrong = 0;
        for (int y = 0; y < target->h; ++y) {
            for (int x = 0; x < target->w; ++x) {
                Vec2 centre(x + 0.5f, y + 0.5f);
                Color4B expected = kBlack;
                bool nearEdge = false;
                for (size_t i = 0; i < areas.size(); ++i) {
                    const Rect& p = pixels[i];
                    if (areas[i].design.isEmpty())
                        continue;
                    Rect inner(p.getMinX() + 1, p.getMinY() + 1, p.size.width - 2, p.size.height - 2);
                    Rect outer(p.getMinX() - 1, p.getMinY() - 1, p.size.width + 2, p.size.height + 2);
                    if (inner.containsPoint(centre))
                        expected = areas[i].color;
                    else if (outer.containsPoint(centre))
                        nearEdge = true;
                }
                if (nearEdge)
                    continue;
                Color4B got = pixel(x, y);
                if (got.r == expected.r && got.g == expected.g && got.b == expected.b)
                    continue;
                if (wrong++ == 0)
                    first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                            std::to_string(got.r) + "," + std::to_string(got.g) + "," + std::to_string(got.b);
            }
        }
        return wrong;
    }

    // The design area shown on the target (world space).
    Rect visibleArea() { return Rect(director()->getVisibleOrigin(), director()->getVisibleSize()); }
};

TEST_F(SdlRendererClipTest, AClippedChildHalfOutsideItsParentLeavesTheOutsideUntouched) {
    // The parent clips to its own 320 x 400 rectangle at (200, 400); its child is as large but
    // sits half out to the right and half out above. A sibling drawn after the parent is not clipped.
    Node* parent = clipNode(Vec2(200, 400), Rect(0, 0, 320, 400));
    parent->addChild(fill(kWhite, Rect(160, 200, 320, 400)));
    scene->addChild(parent);
    scene->addChild(fill(kWhite, Rect(40, 40, 100, 100)));
    step(1);
    std::string first;
    EXPECT_EQ(wrongPixels({{Rect(360, 600, 160, 200), kWhite}, {Rect(40, 40, 100, 100), kWhite}}, first), 0)
        << first;
}

TEST_F(SdlRendererClipTest, NestedClipsIntersectAndEachEndsWithItsNode) {
    // Outer clip: (100, 100)-(500, 700). Inner clip, inside the outer node's space: (200, 300)-
    // (700, 900) in world space, which the outer clip cuts to (200, 300)-(500, 700). A fill
    // under the inner clip covers everything; a fill after it, still inside the outer node, only
    // the outer clip limits.
    Node* outer = clipNode(Vec2(100, 100), Rect(0, 0, 400, 600));
    Node* inner = clipNode(Vec2(100, 200), Rect(0, 0, 500, 600));
    inner->addChild(fill(kWhite, Rect(-1000, -1000, 3000, 3000)));
    outer->addChild(inner);
    outer->addChild(fill(kWhite, Rect(-100, -100, 200, 200)));  // world (0, 0)-(200, 200)
    scene->addChild(outer);
    step(1);
    std::string first;
    EXPECT_EQ(wrongPixels({{Rect(200, 300, 300, 400), kWhite}, {Rect(100, 100, 100, 100), kWhite}}, first), 0)
        << first;
    EXPECT_EQ(renderer->clipsPushed(), 2u);
}

TEST_F(SdlRendererClipTest, ANodeClippedAwayDrawsNothingAndTheNextDrawsAgain) {
    Node* outer = clipNode(Vec2(0, 0), Rect(0, 0, 100, 100));
    Node* disjoint = clipNode(Vec2(0, 0), Rect(400, 400, 100, 100));
    disjoint->addChild(fill(kRed, Rect(0, 0, 720, 1280)));
    outer->addChild(disjoint);
    scene->addChild(outer);
    Node* empty = clipNode(Vec2(300, 300), Rect(0, 0, 0, 50));
    empty->addChild(fill(kRed, Rect(0, 0, 720, 1280)));
    scene->addChild(empty);
    scene->addChild(fill(kWhite, Rect(600, 1100, 100, 100)));
    step(1);
    std::string first;
    EXPECT_EQ(wrongPixels({{Rect(600, 1100, 100, 100), kWhite}}, first), 0) << first;
}

// The clip follows the screen's mapping: the wide screen with side bars (the design height kept,
// more width shown), the tall screen (more height shown), and the same two letterboxed, where
// a clip reaching past the design area must not draw into the black bars.
TEST_F(SdlRendererClipTest, ClipsHoldOnWideTallAndLetterboxedScreens) {
    struct Case {
        const char* what;
        int width, height;
        ResolutionPolicy policy;
    } kCases[] = {
        {"side bars 768x1024", 768, 1024, ResolutionPolicy::FixedHeight},
        {"tall 1080x2340", 1080, 2340, ResolutionPolicy::FixedWidth},
        {"letterboxed 768x1024", 768, 1024, ResolutionPolicy::ShowAll},
        {"letterboxed 1080x2340", 1080, 2340, ResolutionPolicy::ShowAll},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        director()->setRenderer(nullptr);
        scene->removeAllChildren();
        step(1);
        makeTarget(c.width, c.height);
        useScreen(static_cast<float>(c.width), static_cast<float>(c.height), c.policy);
        const Rect visible = visibleArea();
        // A clip over the left edge and the bottom of what is shown, one at the top right
        // corner, one in the middle holding a nested clip.
        const Rect clips[] = {
            Rect(visible.getMinX() - 50, visible.getMinY() - 80, 250, 330),
            Rect(visible.getMaxX() - 150, visible.getMaxY() - 120, 300, 300),
            Rect(visible.getMidX() - 100, visible.getMidY() - 100, 200, 200),
        };
        for (const Rect& clip : clips) {
            Node* node = clipNode(clip.origin, Rect(Vec2(), clip.size));
            node->addChild(fill(kWhite, Rect(-2000, -2000, 5000, 5000)));
            scene->addChild(node);
        }
        Node* nested = clipNode(Vec2(50, 50), Rect(0, 0, 300, 50));  // inside the middle clip's space
        nested->addChild(fill(kRed, Rect(-2000, -2000, 5000, 5000)));
        scene->getChildren().back()->addChild(nested);
        step(1);

        // The middle clip: red where the nested clip cuts into it, white around that.
        const Rect middle = clips[2];
        const Rect red(middle.getMinX() + 50, middle.getMinY() + 50, 150, 50);
        std::string first;
        EXPECT_EQ(wrongPixels({{clips[0].intersection(visible), kWhite},
                               {clips[1].intersection(visible), kWhite},
                               {middle, kWhite},
                               {red, kRed}},
                              first),
                  0)
            << first;
    }
}
