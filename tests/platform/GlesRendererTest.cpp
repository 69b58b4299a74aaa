// The GL ES 2 renderer on Mesa's software rasteriser through EGL (no display needed), checked
// against the desktop's SDL renderer on the same frames of the real game, and across a lost and
// recreated drawing context.
#include "engine/platform/GlesRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/platform/EglOffscreenContext.h"
#include "engine/platform/HostRenderer.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "screens/DeveloperScreens.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// Both renderers run on Mesa's llvmpipe here, so nearly every pixel is equal; the margin is for
// rounding of blended edges: a pixel matches when no channel differs by more than this...
constexpr int kChannelTolerance = 8;
// ...and a frame matches when this share of its pixels do.
constexpr double kMatchingShare = 0.995;

using Pixels = std::vector<uint8_t>;

// Share of pixels whose red, green and blue lie within the tolerance (alpha is not shown).
double matchingShare(const Pixels& a, const Pixels& b, int tolerance = kChannelTolerance) {
    if (a.size() != b.size() || a.empty())
        return 0;
    size_t matching = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
        matching += worst <= tolerance;
    }
    return static_cast<double>(matching) / static_cast<double>(a.size() / 4);
}

// Share of pixels that are not black: a frame that drew nothing has none.
double litShare(const Pixels& p) {
    size_t lit = 0;
    for (size_t i = 0; i < p.size(); i += 4)
        lit += p[i] > 16 || p[i + 1] > 16 || p[i + 2] > 16;
    return p.empty() ? 0 : static_cast<double>(lit) / static_cast<double>(p.size() / 4);
}

}  // namespace

class GlesRendererTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // No display needed, and the same software rasteriser on every machine.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        openSdlWindow();
        ASSERT_TRUE(context.open(kWidth, kHeight)) << "no GL ES 2 context through EGL (Mesa)";
        gles = std::make_unique<engine::GlesRenderer>();
        ASSERT_TRUE(gles->initialise());
    }
    // The reference is the desktop's own renderer as a player sees it: SDL's OpenGL renderer,
    // in a hidden window of SDL's off-screen driver (EGL, no display), drawing into a picture.
    void openSdlWindow() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("reference", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(sdlRenderer, nullptr) << SDL_GetError();
        target = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(sdlRenderer, target);
        sdl = std::make_unique<engine::SdlRenderer>(sdlRenderer);
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        context.makeCurrent();
        if (gles)
            gles->releaseGlObjects();  // on its own context, before SDL's is current again
        useSdl();
        ScreensTest::TearDown();  // the scenes' pictures go while SDL's renderer still exists
        sdl.reset();
        if (target)
            SDL_DestroyTexture(target);
        if (sdlRenderer)
            SDL_DestroyRenderer(sdlRenderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        context.makeCurrent();
        gles.reset();
        context.close();
    }
    // SDL keeps its own idea of the current context: let go of it so that SDL makes its own
    // current again before it draws.
    void useSdl() { SDL_GL_MakeCurrent(window, nullptr); }

    // The scene as it stands, drawn by one renderer.
    Pixels drawWith(engine::Renderer* renderer) {
        if (renderer == sdl.get())
            useSdl();
        else
            context.makeCurrent();
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer);
        director->drawScene();
        director->setRenderer(nullptr);
        if (renderer == gles.get())
            return engine::GlesRenderer::readPixels(kWidth, kHeight);
        Pixels pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
        return pixels;
    }

    // Draws the frame with both renderers and compares them.
    void expectSameAsSdl(const char* what) {
        Pixels reference = drawWith(sdl.get());
        const unsigned sdlCalls = sdl->drawCalls();
        Pixels drawn = drawWith(gles.get());
        EXPECT_GT(litShare(drawn), 0.5) << what << ": the GL ES frame is mostly black";
        const double share = matchingShare(reference, drawn);
        EXPECT_GE(share, kMatchingShare) << what;
        EXPECT_EQ(gles->drawCalls(), sdlCalls) << what << ": both batch by picture alike";
        std::printf("%s: %.4f of the pixels within %d (%.4f equal); draw calls GL ES %u, SDL %u\n", what, share,
                    kChannelTolerance, matchingShare(reference, drawn, 0), gles->drawCalls(), sdlCalls);
    }

    void startLevel(int level) {
        srand48(1);
        startAtMainMenu(kWidth, kHeight);
        DeveloperScreens::openLevel(level);
        stepSeconds(4);
        ASSERT_NE(childOfRunningScene<engine::Node>(GameTags::kGameLayer), nullptr);
    }

    engine::EglOffscreenContext context;
    std::unique_ptr<engine::GlesRenderer> gles;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* target = nullptr;
    std::unique_ptr<engine::SdlRenderer> sdl;
};

TEST_F(GlesRendererTest, MainMenuMatchesTheSdlRenderer) {
    startAtMainMenu(kWidth, kHeight);
    stepSeconds(1.5f);
    expectSameAsSdl("main menu");
}

TEST_F(GlesRendererTest, LevelMapMatchesTheSdlRenderer) {
    startAtMainMenu(kWidth, kHeight);
    ASSERT_TRUE(DeveloperScreens::open("levelmap"));
    stepSeconds(1.5f);
    expectSameAsSdl("level map");
}

TEST_F(GlesRendererTest, LevelFrameMatchesTheSdlRenderer) {
    startLevel(2);
    expectSameAsSdl("level 2");
}

// The context goes mid-level and a new one comes (an Android app back from the background):
// the host's second renderer initialisation brings every picture back, and the frame is the same.
TEST_F(GlesRendererTest, RecreatedContextDrawsTheSameLevelFrame) {
    startLevel(2);
    Pixels before = drawWith(gles.get());
    const size_t pictures = gles->uploadedTextureCount();
    ASSERT_GT(pictures, 0u);

    int foregroundPosts = 0;
    int observer = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, [&](void*) { ++foregroundPosts; }, engine::HostRenderer::kForegroundNotification);
    context.close();
    ASSERT_TRUE(context.open(kWidth, kHeight));
    engine::Director::getInstance()->setRenderer(gles.get());
    const unsigned uploadsBefore = gles->uploadsDone();
    EXPECT_EQ(engine::HostRenderer::surfaceCreated(kWidth, kHeight, [] { return nullptr; }), nullptr);
    EXPECT_EQ(foregroundPosts, 1);
    EXPECT_EQ(gles->uploadsDone() - uploadsBefore, pictures) << "every picture is uploaded again at once";
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);

    Pixels after = drawWith(gles.get());
    EXPECT_EQ(matchingShare(before, after), 1.0);
    EXPECT_EQ(before, after);
}
