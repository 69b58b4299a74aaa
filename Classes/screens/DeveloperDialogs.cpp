/*
 * Opens an in-level dialog without playing up to it. open() checks the name, prepares the level
 * and swaps the scene, then leaves a one-off timer behind. When that fires, showOverLevel() fills
 * the shared game state with samples, creates the dialog and hangs it on the level.
 */
#include "screens/DeveloperDialogs.h"

#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "hud/LevelHud.h"
#include "screens/BumperQiuBuyLayer.h"
#include "screens/BumperQiuGuidence.h"
#include "screens/BumperQiuPraise.h"
#include "screens/BumperQiuRebirth.h"
#include "screens/BumperQiuStopGame.h"
#include "screens/BumperQiuVictory.h"
#include "screens/TechnologyScene.h"

namespace {
const int kSampleScore = 48250;
const int kSampleStars = 3;
const int kSampleGold = 25;
// The tutorial belongs to level 1; the other dialogs sit over level 2, a plain full board.
const int kTutorialLevel = 1;
const int kSampleLevel = 2;
const float kInPlayDelay = 3.0f;
// Each name here needs a branch in makeDialog(). Without one, open() would still return true and
// change the scene, but no dialog would appear.
const char* const kDialogs[] = {"result-win", "result-lose", "pause",     "revive",
                                "buy",        "rate-win",    "rate-lose", "tutorial"};
// The scheduler's target for the one-off opening.
int openTarget;
constexpr const char* kOpenKey = "developer_dialog";

// The tag of -1 stays for dialogs that define none, here pause and buy. A null dialog means there
// is nothing to show.
struct Shown {
    engine::Node* dialog = nullptr;
    int zOrder = 0;
    int tag = -1;
};

// Writes the global state before creating the dialog, because a dialog may read it while being
// built: BumperQiuVictory takes the win flag, score and stars in its init(). Revive gets 25 gold
// and buy gets 25 * 4 = 100.
Shown makeDialog(const std::string& screen) {
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setCurrentGainScoreandStar(kSampleScore, kSampleStars);
    global->setGameWin(screen == "result-win" || screen == "rate-win");
    if (screen == "result-win" || screen == "result-lose")
        return {BumperQiuVictory::create(), BumperQiuVictory::kZOrder, BumperQiuVictory::kTag};
    if (screen == "pause")
        return {BumperQiuStopGame::create(), BumperQiuStopGame::kZOrder};
    if (screen == "revive") {
        global->SetUserGold(kSampleGold);
        return {BumperQiuRebirth::create(), BumperQiuRebirth::kZOrder, BumperQiuRebirth::kTag};
    }
    if (screen == "buy") {
        global->SetUserGold(kSampleGold * 4);
        global->setBuySkillType(0);
        return {BumperQiuBuyLayer::create(), BumperQiuBuyLayer::kZOrder};
    }
    if (screen == "rate-win" || screen == "rate-lose")
        return {BumperQiuPraise::create(), BumperQiuPraise::kZOrder, BumperQiuPraise::kTag};
    if (screen == "tutorial")
        return {BumperQiuGuidence::create(), BumperQiuGuidence::kZOrder, BumperQiuGuidence::kTag};
    return {};
}
}  // namespace

bool DeveloperDialogs::open(const std::string& screen) {
    // Rejects an unknown name before the current level or the scene is touched.
    if (!isDialog(screen))
        return false;
    UserData::sharedUserData()->currentLevel = screen == "tutorial" ? kTutorialLevel : kSampleLevel;
    // What the main scene's loading does before any level: every animation file (the bubbles').
    for (const std::string& animation : TechnologyScene::armatureFilesToLoad())
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(animation);
    engine::Director::getInstance()->replaceScene(PlayerAbilityScene::scene());
    // The dialog comes once the level is in play, as it would for a player.
    engine::Director::getInstance()->getScheduler()->schedule(
        [screen](float) { showOverLevel(screen); }, &openTarget, kOpenKey, 0, 0, kInPlayDelay, false);
    return true;
}

// The match is exact, including case.
bool DeveloperDialogs::isDialog(const std::string& screen) {
    for (const char* name : kDialogs) {
        if (screen == name)
            return true;
    }
    return false;
}

void DeveloperDialogs::showOverLevel(const std::string& screen) {
    // The level may have been left during the delay, so the game layer is looked up now and a
    // missing one ends the attempt. The sample values are written in either case.
    engine::Node* game = LevelHud::runningGameLayer();
    Shown shown = makeDialog(screen);
    if (!game || !shown.dialog)
        return;
    // On the HUD where it has one, else where the HUD would stand.
    auto* hud = dynamic_cast<engine::Node*>(LevelHud::inGameLayer(game));
    (hud ? hud : game)->addChild(shown.dialog, shown.zOrder, shown.tag);
}
