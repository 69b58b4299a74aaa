#pragma once

#include "engine/platform/HostApplication.h"

namespace engine {
class Scene;
}

// The game's application: the start-up, the moves to the background and back, a resized screen,
// and at exit the end of the game's singletons (in the order GameLifetimes owns).
class AppDelegate : public engine::HostApplication {
public:
    // Makes the scene the start-up runs first. The program that creates the application names it
    // (the main scene's start, TechnologyScene::startScene), so that the start-up needs no header
    // of the screens above it.
    using FirstScene = engine::Scene* (*)();

    explicit AppDelegate(FirstScene firstScene);
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The screens keep the area they were laid out for (see ScreenPolicy).
    void applicationScreenSizeChanged(int width, int height) override;

private:
    static void startAnalytics();
    static void reportUnlocksToHost();
    static void startDirector();
    static void writeFirstStartVolumes();
    void runFirstScene() const;

    FirstScene firstScene_;
};
