#pragma once

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"

// Gives every test a fresh engine (every service it used ends after it, in the engine's teardown
// order) and an empty autorelease pool, and steps frames.
class EngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::EngineLifetimes::destroyAll();
        engine::LabelTTF::closeFonts();  // opened fonts stay cached for the run otherwise (a leak to LSan)
    }

    engine::Director* director() { return engine::Director::getInstance(); }

    // A screen of width x height pixels showing a 720 x 1280 design fitted with `policy`.
    void useScreen(float width, float height,
                   engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth) {
        director()->setFrameSize(width, height);
        director()->setDesignResolutionSize(720, 1280, policy);
    }

    // Runs `scene` and steps one frame so that it is on the stage.
    engine::Scene* runScene(engine::Scene* scene = nullptr) {
        if (!scene)
            scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop(0);
        return scene;
    }

    void step(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i)
            director()->mainLoop(dt);
    }
};
