// Cost of one frame for a scene of many nodes: per-frame updates, running actions and a visit
// of the whole tree through the null renderer. Reported per node and frame.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class Wobbler : public Node {
public:
    ENGINE_CREATE_FUNC(Wobbler)
    float phase = 0;
    void update(float dt) override {
        phase += dt;
        setScale(1.0f + 0.01f * phase);
    }
};

void BM_FrameOfNodeTree(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    NullRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    // Groups of ten: a parent with nine children, half of the nodes updating, all with an action.
    for (int i = 0; i < nodeCount; i += 10) {
        Wobbler* parent = Wobbler::create();
        parent->setPosition(static_cast<float>(i % 720), static_cast<float>(i % 1280));
        parent->setContentSize(Size(65, 65));
        scene->addChild(parent, i % 3);
        parent->scheduleUpdate();
        parent->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        for (int k = 0; k < 9 && i + 1 + k < nodeCount; ++k) {
            Wobbler* child = Wobbler::create();
            child->setContentSize(Size(65, 65));
            child->setPosition(static_cast<float>(k * 7), 0);
            parent->addChild(child, k % 2);
            if (k % 2 == 0)
                child->scheduleUpdate();
            child->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, Vec2(5, 0)), FadeTo::create(0.25f, 128),
                                  MoveBy::create(0.5f, Vec2(-5, 0))})));
        }
    }
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
    }
    state.counters["ns_per_node_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nodeCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->setRenderer(nullptr);
    Director::destroyInstance();
}

}  // namespace

BENCHMARK(BM_FrameOfNodeTree)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
