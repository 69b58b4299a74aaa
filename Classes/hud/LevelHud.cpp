/*
 * Finds the running level's HUD by tag, from the scene to the game layer to the HUD. A null from
 * runningGameLayer() can go straight into inGameLayer().
 */
#include "hud/LevelHud.h"

#include "data/GameTags.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

LevelHud* LevelHud::inGameLayer(engine::Node* gameLayer) {
    // The cast also gives null when the tagged child is not a LevelHud.
    return gameLayer ? dynamic_cast<LevelHud*>(gameLayer->getChildByTag(GameTags::kHudLayer)) : nullptr;
}

engine::Node* LevelHud::runningGameLayer() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(GameTags::kGameLayer) : nullptr;
}
