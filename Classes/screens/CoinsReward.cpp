#include "host/CoinsReward.h"

#include "core/GlobalData.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/OpJni.h"
#include "screens/BumperQiuGoldsLayer.h"

// The HUD comes with its own screens; until it is part of the build a revive payout stops where
// it would reach it, with a log line.
#if __has_include("hud/PlayerAbilityLayer.h")
#include "hud/PlayerAbilityLayer.h"
#define BUBBLE_HAVE_HUD 1
#endif

namespace {

engine::Node* runningGameLayer() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(CoinsReward::kGameLayerTag) : nullptr;
}

// True when the level was continued.
bool continueRevivedLevel() {
    engine::Node* game = runningGameLayer();
    if (!game)
        return false;
#ifdef BUBBLE_HAVE_HUD
    auto* hud = dynamic_cast<PlayerAbilityLayer*>(game->getChildByTag(CoinsReward::kHudTag));
    if (!hud)
        return false;
    hud->lateGameResurrection();
    return true;
#else
    engine::log("coinsReward: the game has no HUD to continue the level");
    return false;
#endif
}

void showCoinReward() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running)
        return;
    if (engine::Node* layer = BumperQiuGoldsLayer::create())
        running->addChild(layer, CoinsReward::kRewardLayerZOrder);
}

}  // namespace

void CoinsReward::deliver(int coins) {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (global->getfreeFuhuo()) {
        if (continueRevivedLevel())
            global->setfreeFuhuo(false);
        return;
    }
    if (coins < 1)
        return;
    OpJni::_coinsReward = coins;
    showCoinReward();
}

extern "C" JNIEXPORT void JNICALL Java_com_mirvanplug_OpMain_coinsReward(JNIEnv* env, jclass cls,
                                                                         jint coins) {
    (void)env;
    (void)cls;
    CoinsReward::deliver(static_cast<int>(coins));
}
