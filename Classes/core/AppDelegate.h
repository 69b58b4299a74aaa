#pragma once

#include <functional>

#include "engine/platform/HostApplication.h"
#include "engine/scene/Director.h"

// How the 720 x 1280 design is fitted to a screen, and whether the playfield then needs bars.
struct ScreenPolicy {
    engine::ResolutionPolicy policy;
    bool sideBar;
};

// The game's application: the start-up, the moves to the background and back, and at exit the
// destruction of the game's singletons in their fixed order.
class AppDelegate : public engine::HostApplication {
public:
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;
    static constexpr float kPlayfieldWidth = 720.0f;

    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Tall screens (height / width above 1.6, the ratio taken in single precision as the phone
    // computes it) keep the design width; wider ones keep the design height and get side bars.
    static ScreenPolicy screenPolicyFor(float frameWidth, float frameHeight);

    // Told the name of each singleton as the teardown destroys it (tests follow the order).
    using TeardownObserver = std::function<void(const char* singleton)>;
    static void setTeardownObserver(TeardownObserver observer);

private:
    static void startAnalytics();
    static void reportUnlocksToHost();
    static void startDirector();
    static void applyScreenPolicy();
    static void writeFirstStartVolumes();
    static void runFirstScene();
    static void destroySingletons();
};
