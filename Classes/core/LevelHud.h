#pragma once

namespace engine {
class Node;
}

// What the screens and the host's reward payout ask of a running level's HUD. The HUD layer
// implements it, so its callers find it by its tags without knowing the HUD's class, and work
// the same before and after the HUD is part of the game.
class LevelHud {
public:
    // The HUD (tag GameTags::kHudLayer) inside the game layer (tag GameTags::kGameLayer), or null
    // when the game layer is null or has no HUD.
    static LevelHud* inGameLayer(engine::Node* gameLayer);
    // The game layer of the running scene, or null when no level is being played.
    static engine::Node* runningGameLayer();

    virtual ~LevelHud() = default;
    // A revive video paid: the level goes on one second later.
    virtual void lateGameResurrection() = 0;
    // The coin balance changed: the HUD shows the new one.
    virtual void refreshGold() = 0;
};
