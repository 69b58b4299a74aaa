#pragma once

namespace engine {
class Node;
}

class LevelHud;

// The dialogs a level opens over itself: result, pause, revive, prop purchase, rate and the
// tutorial overlay. The screens build them; the HUD asks for them through this seam so that it
// does not depend on the screens' classes. The application installs the screens' implementation
// at start-up; while none is installed the HUD opens nothing.
class LevelDialogs {
public:
    // Non-owning; null takes the installed one away.
    static void install(LevelDialogs* dialogs);
    static LevelDialogs* installed();

    virtual ~LevelDialogs() = default;

    // Each returns the new dialog autoreleased (the HUD adds it with the tag and z-order its
    // rules give), or null when it cannot be built.
    virtual engine::Node* createResultDialog() = 0;
    // The pause dialog reports back to the HUD that opened it.
    virtual engine::Node* createPauseDialog(LevelHud* hud) = 0;
    virtual engine::Node* createReviveDialog() = 0;
    virtual engine::Node* createBuyDialog() = 0;
    virtual engine::Node* createRateDialog() = 0;
    virtual engine::Node* createTutorialOverlay() = 0;

    // The coin balance changed while `dialog`, a child of the HUD, is open: if it shows the
    // balance (the revive offer does), it refreshes it.
    virtual void refreshCoins(engine::Node* dialog) = 0;
};
