/*
 * Creates the dialogs that a level's HUD puts up. Each create call makes a fresh dialog and
 * returns it without attaching it to a scene, so placing it is left to the caller. No state is
 * kept between calls.
 */
#include "screens/InLevelDialogs.h"

#include "screens/BumperQiuBuyLayer.h"
#include "screens/BumperQiuGuidence.h"
#include "screens/BumperQiuPraise.h"
#include "screens/BumperQiuRebirth.h"
#include "screens/BumperQiuStopGame.h"
#include "screens/BumperQiuVictory.h"

InLevelDialogs* InLevelDialogs::shared() {
    // Stateless, so one lives for the whole run.
    static InLevelDialogs instance;
    return &instance;
}

engine::Node* InLevelDialogs::createResultDialog() {
    return BumperQiuVictory::create();
}

engine::Node* InLevelDialogs::createPauseDialog(LevelHud* hud) {
    // Creation can fail, and then null goes back to the caller; otherwise the dialog already knows
    // its HUD on return.
    BumperQiuStopGame* pause = BumperQiuStopGame::create();
    if (pause)
        pause->setGameLayer(hud);
    return pause;
}

engine::Node* InLevelDialogs::createReviveDialog() {
    return BumperQiuRebirth::create();
}

engine::Node* InLevelDialogs::createBuyDialog() {
    return BumperQiuBuyLayer::create();
}

engine::Node* InLevelDialogs::createRateDialog() {
    return BumperQiuPraise::create();
}

engine::Node* InLevelDialogs::createTutorialOverlay() {
    return BumperQiuGuidence::create();
}

// The cast picks out the revive dialog; null or another kind of dialog is ignored.
void InLevelDialogs::refreshCoins(engine::Node* dialog) {
    if (auto* revive = dynamic_cast<BumperQiuRebirth*>(dialog))
        revive->shuaxin();
}
