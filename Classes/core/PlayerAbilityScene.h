#pragma once

#include <memory>

#include "engine/scene/Layer.h"

class b2World;
class PlayerAbilityLayer;

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The game scene: a full-screen layer, alone in its engine scene, that owns the level's physics
// world, shows the game background (with bars over the margins of wide screens) and routes
// touches, the back key and the per-frame tick to the in-level HUD.
class PlayerAbilityScene : public engine::Layer {
public:
    static constexpr const char* kBackground = "MasterMap/bg_game&level&main.jpg";
    static constexpr int kBarOpacity = 60;

    // Reports the level start to analytics and builds the scene around a new game layer; the
    // caller makes the director replace the running scene with it.
    static engine::Scene* scene();
    static PlayerAbilityScene* create();

    bool init() override;
    ~PlayerAbilityScene() override;

    // The level's world: gravity (0, -15), resting bodies may sleep, continuous collision on.
    void initWord();
    // The level's world; the board owns it once it is built.
    b2World* getWorld() const { return world_; }
    // The in-level HUD (the child tagged as the HUD), which holds the board; null when the level
    // could not be built or the HUD has been taken away.
    PlayerAbilityLayer* getHud() const;
    // Combo animations other than the pop are added to this empty sprite (the HUD is given it).
    engine::Sprite* getEffectHolder() const { return effectHolder_; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void keyBackClicked() override;
    void update(float dt) override;

private:
    PlayerAbilityScene();

    void addBackground();
    void addSideBars();

    // Owned here until the board layer takes it over with the HUD.
    std::unique_ptr<b2World> ownedWorld_;
    b2World* world_ = nullptr;
    engine::Sprite* effectHolder_ = nullptr;  // child
};
