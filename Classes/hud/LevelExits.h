#pragma once

namespace engine {
class Scene;
}

// Where a level leads when it is left: the loading screen (replay, next level, back to the level
// map) or the main scene. The screens build those scenes; the HUD asks for them through this seam
// so that it does not depend on the screens' classes. The screens install their implementation
// before a level starts; while none is installed, leaving does nothing (one log line).
class LevelExits {
public:
    // Non-owning; null takes the installed one away.
    static void install(LevelExits* exits);
    static LevelExits* installed();

    virtual ~LevelExits() = default;
    // A new scene holding the loading screen, which then opens the level or the level map.
    virtual engine::Scene* createLoadingScene() = 0;
    // The main scene showing its page `page` (1: the level map).
    virtual engine::Scene* createMainScene(int page) = 0;
};
