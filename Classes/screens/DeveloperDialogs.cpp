#include "screens/DeveloperDialogs.h"

#include "core/GameTags.h"
#include "core/GlobalData.h"
#include "core/PlayerAbilityScene.h"
#include "data/UserData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "screens/BumperQiuBuyLayer.h"
#include "screens/BumperQiuGuidence.h"
#include "screens/BumperQiuPraise.h"
#include "screens/BumperQiuRebirth.h"
#include "screens/BumperQiuStopGame.h"
#include "screens/BumperQiuVictory.h"

namespace {
const int kSampleScore = 48250;
const int kSampleStars = 3;
const int kSampleGold = 25;
// The tutorial belongs to level 1; the other dialogs sit over level 2, a plain full board.
const int kTutorialLevel = 1;
const int kSampleLevel = 2;

struct Shown {
    engine::Node* dialog = nullptr;
    int zOrder = 0;
    int tag = -1;
};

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
    UserData::sharedUserData()->currentLevel = screen == "tutorial" ? kTutorialLevel : kSampleLevel;
    Shown shown = makeDialog(screen);
    if (!shown.dialog)
        return false;
    engine::Scene* scene = PlayerAbilityScene::scene();
    // Without the HUD yet, the dialog stands on the game layer where the HUD would hold it.
    engine::Node* game = scene->getChildByTag(GameTags::kGameLayer);
    (game ? game : scene)->addChild(shown.dialog, shown.zOrder, shown.tag);
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}
