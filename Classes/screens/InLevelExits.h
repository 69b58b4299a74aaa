#pragma once

#include "hud/LevelExits.h"

// The scenes a level leads to: the loading screen and the main scene.
class InLevelExits : public LevelExits {
public:
    static InLevelExits* shared();

    engine::Scene* createLoadingScene() override;
    engine::Scene* createMainScene(int page) override;
};
