// What a clip costs per frame. The scene is shaped like the level map: a full-screen background,
// a list of 8 rows of 6 small pictures each, a top bar over it. It is drawn with no clip, with one
// clip around the list (what a table view does), and with a clip around every row (many clips,
// each ending a batch). Headless through the null renderer (the clip stack and the transforms
// only), and through SDL's software renderer into a 720 x 1280 picture in memory (no window), where
// each clip change also ends a batch and sets SDL's clip rectangle.
//
// The same scene in a real window with SDL's default renderer (OpenGL under Xvfb; skipped without
// a display), where a clip is a scissor rectangle and a separate draw call.
//
// The last two isolate one clip: many tiny pictures of one texture (1000 headless, 64 in software),
// each under its own clip or under none; the difference divided by the count is what one clip adds
// to a frame (in software, the ended batch included) when hardly any pixels are drawn.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

using namespace engine;

namespace {

constexpr int kRows = 8;
constexpr int kPicturesPerRow = 6;
constexpr float kRowHeight = 155;

enum Clips { kNoClip = 0, kListClip = 1, kRowClips = 2 };

Texture2D* solidTexture(int w, int h, Uint8 grey) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, grey, grey, grey, 255));
    return Texture2D::createWithSurface(surface);
}

// The list is scrolled half a row, so its first and last rows reach past its edges.
void buildScene(Clips clips) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Sprite* background = Sprite::createWithTexture(solidTexture(720, 1280, 40));
    background->setPosition(360, 640);
    scene->addChild(background);

    Texture2D* picture = solidTexture(90, 90, 200);
    Node* list = Node::create();
    list->setPosition(0, 175);
    if (clips == kListClip)
        list->setClipRect(Rect(0, 0, 720, 930));
    for (int r = 0; r < kRows; ++r) {
        Node* row = Node::create();
        row->setPosition(0, kRowHeight * r - kRowHeight / 2);
        if (clips == kRowClips)
            row->setClipRect(Rect(0, 0, 720, kRowHeight));
        for (int p = 0; p < kPicturesPerRow; ++p) {
            Sprite* sprite = Sprite::createWithTexture(picture);
            sprite->setPosition(70.0f + 110.0f * p, kRowHeight / 2);
            row->addChild(sprite);
        }
        list->addChild(row);
    }
    scene->addChild(list);

    Sprite* topBar = Sprite::createWithTexture(solidTexture(720, 140, 20));
    topBar->setPosition(360, 1280 - 70);
    scene->addChild(topBar);
    director->runWithScene(scene);
    director->mainLoop(0);
}

const char* label(Clips clips) {
    return clips == kNoClip ? "no clip" : clips == kListClip ? "one clip (the list)" : "a clip per row (8)";
}

void report(benchmark::State& state, const char* what, Renderer& renderer) {
    state.SetLabel(what);
    state.counters["clips_per_frame"] = renderer.clipsPushed();
    state.counters["draw_calls"] = renderer.drawCalls();
}

// Plays `build`'s scene on `renderer` in the 720 x 1280 frame for every iteration, then reports.
void playFrames(benchmark::State& state, Renderer& renderer, const std::function<void()>& build,
                const char* what) {
    Director* director = Director::getInstance();
    director->setFrameSize(720, 1280);
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    director->setRenderer(&renderer);
    build();
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    report(state, what, renderer);
    // The scene's pictures go before their uploads, and those before the SDL renderer.
    director->setRenderer(nullptr);
    Director::destroyInstance();
}

// The same through SDL's software renderer into a 720 x 1280 picture in memory.
void playInSoftware(benchmark::State& state, const std::function<void()>& build, const char* what) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
        SDL_FreeSurface(target);
        return;
    }
    {
        SdlRenderer renderer(sdl);
        playFrames(state, renderer, build, what);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

void BM_ClipHeadless(benchmark::State& state) {
    const auto clips = static_cast<Clips>(state.range(0));
    NullRenderer renderer;
    playFrames(
        state, renderer, [clips] { buildScene(clips); }, label(clips));
}
BENCHMARK(BM_ClipHeadless)->Arg(kNoClip)->Arg(kListClip)->Arg(kRowClips)->Unit(benchmark::kMicrosecond);

void BM_ClipSoftwareRenderer(benchmark::State& state) {
    const auto clips = static_cast<Clips>(state.range(0));
    playInSoftware(
        state, [clips] { buildScene(clips); }, label(clips));
}
BENCHMARK(BM_ClipSoftwareRenderer)
    ->Arg(kNoClip)
    ->Arg(kListClip)
    ->Arg(kRowClips)
    ->Unit(benchmark::kMicrosecond);

void BM_ClipWindowRenderer(benchmark::State& state) {
    const auto clips = static_cast<Clips>(state.range(0));
    {
        SdlBackend backend;
        SdlBackend::Config config;
        config.width = 720;
        config.height = 1280;
        config.vsync = false;
        if (!backend.open(config)) {
            state.SkipWithError("no video device (run under xvfb-run)");
            Director::destroyInstance();
            return;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(backend.renderer()->sdlRenderer(), &info);
        buildScene(clips);
        for (auto _ : state) {
            Director::getInstance()->mainLoop(1.0f / 60);
            SDL_RenderPresent(backend.renderer()->sdlRenderer());
        }
        report(state, label(clips), *backend.renderer());
        state.SetLabel(std::string(label(clips)) + ", " + SDL_GetCurrentVideoDriver() + "/" + info.name);
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->mainLoop(0);
    }
    Director::destroyInstance();
}
BENCHMARK(BM_ClipWindowRenderer)
    ->Arg(kNoClip)
    ->Arg(kListClip)
    ->Arg(kRowClips)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// `count` pictures of 4 x 4 units, each in a holder node that clips it to half its size or not.
void buildTinyScene(int count, bool clipped) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Texture2D* picture = solidTexture(4, 4, 200);
    for (int i = 0; i < count; ++i) {
        Node* holder = Node::create();
        holder->setPosition(20.0f + 40.0f * (i % 16), 20.0f + 20.0f * (i / 16 % 60));
        if (clipped)
            holder->setClipRect(Rect(-1, -1, 2, 2));
        holder->addChild(Sprite::createWithTexture(picture));
        scene->addChild(holder);
    }
    director->runWithScene(scene);
    director->mainLoop(0);
}

const char* tinyLabel(bool clipped) {
    return clipped ? "each picture clipped" : "no clip";
}

void BM_OneClipHeadless(benchmark::State& state) {
    const bool clipped = state.range(1) != 0;
    const int count = static_cast<int>(state.range(0));
    NullRenderer renderer;
    playFrames(
        state, renderer, [count, clipped] { buildTinyScene(count, clipped); }, tinyLabel(clipped));
}
BENCHMARK(BM_OneClipHeadless)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

void BM_OneClipSoftwareRenderer(benchmark::State& state) {
    const bool clipped = state.range(1) != 0;
    const int count = static_cast<int>(state.range(0));
    playInSoftware(
        state, [count, clipped] { buildTinyScene(count, clipped); }, tinyLabel(clipped));
}
BENCHMARK(BM_OneClipSoftwareRenderer)->Args({64, 0})->Args({64, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
