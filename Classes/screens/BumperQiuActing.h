#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"

namespace engine {
class Menu;
}

// The loading screen between the level map and a level and between levels: the loading picture
// for 20 ticks of 0.1 s, then the game scene, or the main scene with the level map when the
// global state asks for the map. It takes every touch and ignores the back and menu keys.
class BumperQiuActing : public engine::Layer {
public:
    static constexpr int kTicks = 20;
    static constexpr float kTickInterval = 0.1f;
    static constexpr int kTouchPriority = -128;

    ENGINE_CREATE_FUNC(BumperQiuActing)
    bool init() override;
    void onEnter() override;

    int getLoadNum() const { return loadNum_; }
    void setLoadNum(int ticks) { loadNum_ = ticks; }
    engine::Menu* getMenuButton() const { return menuButton_.get(); }
    void setMenuButton(engine::Menu* menu) { menuButton_ = menu; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;

private:
    BumperQiuActing() = default;
    void callVideo(float dt);
    void leave();
    static bool canStartLevel();

    int loadNum_ = 0;
    engine::RefPtr<engine::Menu> menuButton_;
};
