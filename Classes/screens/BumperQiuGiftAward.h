#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class TouchGroup;
}

// The gift box before every level above 5: opening it draws 1, 3 or 5 extra bubbles for the
// level; each further tap on the box draws again, with better odds the more draws the run has
// made. Then the player plays the level or closes the box.
class BumperQiuGiftAward : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "UI/Gift_UI.ExportJson";
    static constexpr const char* kArmatureFile = "vfx_effect/vfx_libaohe1/vfx_libaohe1.ExportJson";
    static constexpr const char* kArmature = "vfx_libaohe1";
    static constexpr int kPlayTag = 100;
    static constexpr int kCloseTag = 99;
    static constexpr int kBoxTag = 888;
    static constexpr int kLayoutZOrder = 23;
    static constexpr int kTouchPriority = -1260;
    static constexpr int kShadeOpacity = 200;

    ENGINE_CREATE_FUNC(BumperQiuGiftAward)
    bool init() override;
    void onEnter() override;

    void refreshBtn(engine::Node* sender);
    void palyGiftAnimation();
    void CreateGift();
    void closeBox();
    void btnCallback(engine::Widget* widget, engine::TouchEventType type);

    // One draw: r from 0 to 98, the run's draw number n counting from 0 -> 1, 3 or 5 bubbles.
    static int giftBubblesFor(int r, int drawNumber);
    // r of one draw of the game's random source.
    static int rollDraw();
    // Draws made and whether the box may be tapped, shared by all gift boxes of the run.
    static int getClickTime() { return click_time; }
    static bool getCanClickRefresh() { return Can_click_refresh; }
    // Back to the state of a fresh start of the application (draw 0, box tappable).
    static void resetDraws();

    float getPanelY() const { return panelY_; }
    bool isBusy() const { return busy_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    BumperQiuGiftAward() = default;
    bool loadLayout();
    void attachButton(const char* name, int tag);
    void buildClosedBox();
    void showPlayButton();

    static int click_time;
    static bool Can_click_refresh;

    engine::TouchGroup* widgets_ = nullptr;  // child
    float panelY_ = 0;
    float panelHeight_ = 0;
    bool busy_ = false;
};
