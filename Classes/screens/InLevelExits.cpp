/*
 * Creates the scenes that follow a level. The loading scene comes back even if its layer could not
 * be made, and `page` goes to TechnologyScene::scene unchanged.
 */
#include "screens/InLevelExits.h"

#include "engine/scene/Scene.h"
#include "screens/BumperQiuActing.h"
#include "screens/TechnologyScene.h"

InLevelExits* InLevelExits::shared() {
    static InLevelExits exits;
    return &exits;
}

engine::Scene* InLevelExits::createLoadingScene() {
    engine::Scene* scene = engine::Scene::create();
    if (BumperQiuActing* loading = BumperQiuActing::create())
        scene->addChild(loading);
    return scene;
}

engine::Scene* InLevelExits::createMainScene(int page) {
    return TechnologyScene::scene(page);
}
