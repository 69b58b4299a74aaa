/*
 * Routes one reward call from the host either to the running level or to the coin layer, as the
 * free-revive flag decides.
 */
#include "screens/CoinsReward.h"

#include "data/GlobalData.h"
#include "hud/LevelHud.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/OpJni.h"
#include "screens/BumperQiuGoldsLayer.h"

namespace {

// True when the level was continued.
bool continueRevivedLevel() {
    // Either lookup can come back empty; the false result then makes deliver() keep the flag for a
    // later call.
    engine::Node* game = LevelHud::runningGameLayer();
    if (!game)
        return false;
    LevelHud* hud = LevelHud::inGameLayer(game);
    if (!hud) {
        engine::log("coinsReward: the game has no HUD to continue the level");
        return false;
    }
    hud->lateGameResurrection();
    return true;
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
        // Returns even when no level was continued, so a call made with the flag set never pays
        // coins.
        return;
    }
    if (coins < 1)
        return;
    // Stored before the layer is created, since the layer credits this amount.
    OpJni::_coinsReward = coins;
    showCoinReward();
}

// JNI finds the function by its exported name, so the name must follow the Java package, class and
// method.
extern "C" JNIEXPORT void JNICALL Java_com_mirvanplug_OpMain_coinsReward(JNIEnv* env, jclass cls,
                                                                         jint coins) {
    (void)env;
    (void)cls;
    CoinsReward::deliver(static_cast<int>(coins));
}
