#pragma once

#include "hud/LevelDialogs.h"

// The screens' dialogs as the HUD asks for them: result, pause, revive, prop purchase, rate and
// the tutorial overlay. The application installs the one instance at start-up.
class InLevelDialogs : public LevelDialogs {
public:
    static InLevelDialogs* shared();

    engine::Node* createResultDialog() override;
    engine::Node* createPauseDialog(LevelHud* hud) override;
    engine::Node* createReviveDialog() override;
    engine::Node* createBuyDialog() override;
    engine::Node* createRateDialog() override;
    engine::Node* createTutorialOverlay() override;
    void refreshCoins(engine::Node* dialog) override;
};
