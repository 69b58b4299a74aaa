// Costs of the skeletal animation: a frame of many playing armatures (update, pose, events and
// the visit through the null renderer), creating an armature, and reading a file.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileParser.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

using namespace engine;

namespace {

// Like a bubble: a body with a highlight and a glow, an idle loop with a frame event and a pop.
const char* kBubble = R"({"frameRate": 60,
  "pictures": {"ball": {"path": "ball.png"}, "shine": {"path": "shine.png"}},
  "armatures": [{"name": "vfx_bubble",
    "bones": [
      {"name": "body", "displays": [{"picture": "ball"}]},
      {"name": "shine", "parent": "body", "x": 8, "y": 10, "displays": [{"picture": "shine"}]},
      {"name": "glow", "parent": "body", "z": -1, "displays": [{"picture": "ball"}, {"empty": true}]}],
    "movements": [
      {"name": "vfx_bubble_Static", "duration": 60, "loop": true, "tracks": [
        {"bone": "body", "keys": [{"frame": 0, "easing": "sineInOut"},
                                  {"frame": 30, "scaleX": 1.08, "scaleY": 0.94, "easing": "sineInOut"},
                                  {"frame": 60, "scaleX": 1, "scaleY": 1, "event": "tick"}]},
        {"bone": "shine", "keys": [{"frame": 0, "opacity": 255}, {"frame": 30, "opacity": 120}, {"frame": 60, "opacity": 255}]},
        {"bone": "glow", "keys": [{"frame": 0, "rotation": 0}, {"frame": 60, "rotation": 360}]}]},
      {"name": "vfx_bubble_Remove", "duration": 18, "tracks": [
        {"bone": "body", "keys": [{"frame": 0}, {"frame": 6, "scaleX": 1.3, "scaleY": 1.3, "event": "pop"},
                                  {"frame": 18, "scaleX": 0.2, "scaleY": 0.2, "opacity": 0}]}]}]}]})";

void addPicture(const std::string& path, int size) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    TextureCache::getInstance()->addTexture(path, Texture2D::createWithSurface(surface));
}

void registerBubble() {
    addPicture("ball.png", 65);
    addPicture("shine.png", 16);
    ArmatureDataManager::getInstance()->addArmatureFileFromText(kBubble, "", "bubble.ExportJson");
}

void tearDown() {
    Director::destroyInstance();
    ArmatureDataManager::destroyInstance();
    TextureCache::destroyInstance();
}

// One frame of a board full of idle bubbles. Reported per armature and frame.
void BM_FrameOfPlayingArmatures(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    registerBubble();
    Director* director = Director::getInstance();
    NullRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = Scene::create();
    int ticks = 0;
    for (int i = 0; i < count; ++i) {
        Armature* bubble = Armature::create("vfx_bubble");
        bubble->setPosition(static_cast<float>(i % 11) * 65, static_cast<float>(i / 11) * 56);
        bubble->getAnimation()->setFrameEventCallFunc(
            [&ticks](Bone*, const std::string&, int, int) { ++ticks; });
        bubble->getAnimation()->play("vfx_bubble_Static");
        // Spread the phases, as bubbles created at different times would be.
        bubble->getAnimation()->update(static_cast<float>(i % 60) / 60);
        scene->addChild(bubble);
    }
    director->runWithScene(scene);
    director->mainLoop(0);
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(ticks);
    state.counters["ns_per_armature_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->setRenderer(nullptr);
    tearDown();
}
BENCHMARK(BM_FrameOfPlayingArmatures)->Arg(200)->Arg(1000);

// Creating a bubble's armature and starting its idle loop (bubbles are created all the time).
void BM_CreateArmature(benchmark::State& state) {
    registerBubble();
    for (auto _ : state) {
        Armature* bubble = Armature::create("vfx_bubble");
        bubble->getAnimation()->play("vfx_bubble_Static");
        benchmark::DoNotOptimize(bubble);
        AutoreleasePool::getInstance()->clear();
    }
    tearDown();
}
BENCHMARK(BM_CreateArmature);

void BM_ParseArmatureFile(benchmark::State& state) {
    const std::string text = kBubble;
    for (auto _ : state) {
        ArmatureFileData data;
        std::string error;
        benchmark::DoNotOptimize(ArmatureFileParser::parse(text, data, error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseArmatureFile);

}  // namespace

BENCHMARK_MAIN();
