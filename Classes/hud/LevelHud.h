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

    // The calls of the in-level dialogs.
    // The revive offer was paid (free: a rating paid it instead of 10 coins): three more shots.
    virtual void add3Bubble(bool free) = 0;
    // A rating or a video revives the player: the revive or rate dialog (tag
    // GameTags::kReviveOrRateDialog) goes and three more shots come. With no such dialog on the
    // HUD the revive was already given, and nothing happens.
    virtual void GameResurrection() = 0;
    // The rate dialog closed after a level: the result dialog opens.
    virtual void toWinlayer() = 0;
    // The pause dialog the HUD opened closed by resuming: the HUD may open a new one.
    virtual void forgetPauseDialog() = 0;

    // How far the level's goal got, as the goal panel shows it: objects collected of the goal
    // number (the failure dialog tells it).
    struct GoalProgress {
        int reached = 0;
        int goal = 0;
    };
    virtual GoalProgress goalProgress() const = 0;
};
