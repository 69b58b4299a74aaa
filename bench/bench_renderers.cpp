// The GL ES 2 renderer (Android's) against the desktop's SDL renderer (SDL's OpenGL backend) on
// the same frames of the real game, both on Mesa's software rasteriser without a display: the
// time to draw one frame and have the rasteriser finish it, and the draw calls it took.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "core/AppDelegate.h"
#include "engine/core/Log.h"
#include "engine/platform/EglOffscreenContext.h"
#include "engine/platform/GlesRenderer.h"
#include "engine/platform/HostRenderer.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "screens/DeveloperScreens.h"
#include "screens/TechnologyScene.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.0f / 60;

// One game, started once, with both renderers on their own contexts.
class Renderers {
public:
    static Renderers& get() {
        static Renderers shared;
        return shared;
    }

    // Brings the game to a screen: 0 the main menu, 1 the level map, 2 level 2 in play.
    void show(int screen) {
        if (screen == shown_)
            return;
        if (screen == 1)
            DeveloperScreens::open("levelmap");
        else if (screen == 2)
            DeveloperScreens::openLevel(2);
        for (int i = 0; i < 240; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
        shown_ = screen;
    }

    // One frame by one renderer, waited for until the rasteriser is done.
    unsigned drawFrame(bool gles) {
        engine::Renderer* renderer = gles ? static_cast<engine::Renderer*>(gles_.get()) : sdl_.get();
        if (gles)
            context_.makeCurrent();
        else
            SDL_GL_MakeCurrent(window_, nullptr);  // SDL makes its own current again
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer);
        director->drawScene();
        if (!gles)
            SDL_RenderFlush(sdlRenderer_);
        glFinish();
        director->setRenderer(nullptr);
        return renderer->drawCalls();
    }

private:
    Renderers() {
        engine::setLogSink([](const std::string&) {});
        setenv("EGL_PLATFORM", "surfaceless", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        char pattern[] = "/tmp/bench_renderers_XXXXXX";
        const std::string folder = mkdtemp(pattern);
        engine::FileUtils::getInstance()->setSearchPaths({BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        engine::FileUtils::getInstance()->setWritablePath(folder + "/");
        engine::KeyValueStore::setDefaultPath(folder + "/UserDefault.sqlite");
        srand48(1);

        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        target_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        SDL_SetRenderTarget(sdlRenderer_, target_);
        sdl_ = std::make_unique<engine::SdlRenderer>(sdlRenderer_);
        context_.open(kWidth, kHeight);
        gles_ = std::make_unique<engine::GlesRenderer>();
        gles_->initialise();

        engine::HostRenderer::surfaceCreated(kWidth, kHeight,
                                             [] { return new AppDelegate(&TechnologyScene::startScene); });
        for (int i = 0; i < 120; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }

    engine::EglOffscreenContext context_;
    std::unique_ptr<engine::GlesRenderer> gles_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> sdl_;
    int shown_ = 0;
};

// range(0): 1 for GL ES, 0 for SDL; range(1): the screen.
void BM_DrawFrame(benchmark::State& state) {
    Renderers& renderers = Renderers::get();
    const int screen = static_cast<int>(state.range(1));
    renderers.show(screen);
    const bool gles = state.range(0) == 1;
    unsigned calls = 0;
    for (auto _ : state)
        calls = renderers.drawFrame(gles);
    state.counters["draw_calls"] = calls;
    state.SetLabel(std::string(gles ? "gles " : "sdl ") +
                   (screen == 0 ? "main menu" : screen == 1 ? "level map" : "level 2"));
}

}  // namespace

// Both renderers on each screen, the screens in the order the game reaches them (it is started
// once).
BENCHMARK(BM_DrawFrame)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

BENCHMARK_MAIN();
