// Drawing cost. Headless: 2,000 turning sprites per frame through the null renderer, so only the
// transforms, tints and vertex building count. On screen: 500 turning, tinted sprites through
// SDL's software renderer in a real window (run under Xvfb), reported as frames per second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

using namespace engine;

namespace {

constexpr Color3B kTints[] = {{235, 70, 70}, {245, 170, 40}, {240, 230, 70}, {80, 200, 100}, {70, 150, 240}};

// A 64 x 64 disc with soft edges, like a bubble picture.
Texture2D* discTexture() {
    const int side = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < side; ++y) {
        // Rows are stepped by pitch, which is in bytes and may be larger than side * 4 when SDL
        // pads the rows.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < side; ++x) {
            float dx = x + 0.5f - side / 2.0f, dy = y + 0.5f - side / 2.0f;
            // Distance from the pixel centre inwards to the rim, negative outside the disc.
            // Clamping it to 0..1 below gives an edge one pixel wide: x = 0, y = 32 has dx = -31.5
            // and dy = 0.5, so inside is about 0.496 and alpha is 126.
            float inside = side / 2.0f - std::sqrt(dx * dx + dy * dy);
            Uint8 alpha = static_cast<Uint8>(255 * std::fmin(1.0f, std::fmax(0.0f, inside)));
            // RGB stays white even where the pixel is transparent, so alpha alone shapes the disc.
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = alpha;
        }
    }
    return Texture2D::createWithSurface(surface);
}

// A scene of `count` sprites spread over the design area, each tinted and turning.
void buildScene(int count) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Texture2D* texture = discTexture();
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // 37 shares no factor with 720, nor 53 with 1280, so x repeats only after 720 sprites and
        // y after 1280. Sprite 20 lands at (20, 1060).
        sprite->setPosition(static_cast<float>((i * 37) % 720), static_cast<float>((i * 53) % 1280));
        sprite->setColor(kTints[i % 5]);
        // The sum runs from 160 to 255, so it fits uint8_t without wrapping.
        sprite->setOpacity(static_cast<uint8_t>(160 + i % 96));
        sprite->runAction(RepeatForever::create(RotateBy::create(1, 90.0f + i % 45)));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    // A frame of zero length runs here, so the first frame of the new scene stays out of the timed
    // loop.
    director->mainLoop(0);
}

void BM_HeadlessSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    NullRenderer renderer;
    director->setFrameSize(540, 960);
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    director->setRenderer(&renderer);
    buildScene(count);
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Inverting the rate gives elapsed seconds divided by frames times sprites: 1000 frames of
    // 2000 sprites in 0.4 s come to 2e-7, printed as 200n.
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The renderer is a local of this function while the director is a singleton, so the pointer
    // is cleared before the renderer goes out of scope.
    director->setRenderer(nullptr);
    Director::destroyInstance();
}
BENCHMARK(BM_HeadlessSprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SoftwareRendererSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // SDL reads this hint when a renderer is created, so it must be set before the backend opens.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    {
        SdlBackend backend;
        SdlBackend::Config config;
        // With vsync on, presenting would wait for the display and the result would show its
        // refresh rate instead of the drawing cost.
        config.vsync = false;
        if (!backend.open(config)) {
            state.SkipWithError("no video device (run under xvfb-run)");
            Director::destroyInstance();
            return;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(backend.renderer()->sdlRenderer(), &info);
        state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + info.name);
        buildScene(count);
        for (auto _ : state) {
            Director::getInstance()->mainLoop(1.0f / 60);
            SDL_RenderPresent(backend.renderer()->sdlRenderer());
        }
        state.counters["frames_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = backend.renderer()->drawCalls();
        // Swaps the sprites for an empty scene and runs one frame while the SDL renderer still
        // exists; the backend is destroyed at the end of this block, before the director.
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->mainLoop(0);
    }
    Director::destroyInstance();
}
// Wall time is used for the rate, so time spent waiting outside this thread's CPU time counts too.
BENCHMARK(BM_SoftwareRendererSprites)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
