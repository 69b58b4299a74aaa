#pragma once

#include "engine/platform/JniTypes.h"

// What the host's reward payment does in the game: continue a level after a revive video, or
// celebrate and credit coins. It lives with the screens it opens; the host bridge below them only
// forwards calls to the host.
class CoinsReward {
public:
    static constexpr int kRewardLayerZOrder = 10000;

    // 1. With the free-revive flag set: the running game's HUD continues the level one second
    //    later and the flag is cleared; without a running game nothing happens and the flag stays.
    // 2. Otherwise, for one coin or more: the amount is kept in OpJni::_coinsReward and the coin
    //    reward layer is added to the running scene; that layer credits the coins.
    static void deliver(int coins);
};

// The host's reward callback (the host class's native method OpMain.coinsReward). The desktop
// host calls it too, so both hosts pay out through the same door.
extern "C" JNIEXPORT void JNICALL Java_com_mirvanplug_OpMain_coinsReward(JNIEnv* env, jclass cls, jint coins);
