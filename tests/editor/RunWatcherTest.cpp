/*
 * Feeds key presses to the watching speed and checks pausing, single steps, the limits of the
 * speed factor and stopping, with no window or running game.
 */
#include "app/desktop/editor/RunWatcher.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(RunWatcherTest, KeysSteerTheWatching) {
    RunWatcher::Speed speed;
    // The key counts as handled even when it has no effect; only a key without a meaning here,
    // such as "a" below, returns false.
    EXPECT_TRUE(speed.handleKey(SDLK_PERIOD));
    EXPECT_FALSE(speed.stepOnce);  // a step only while paused
    EXPECT_TRUE(speed.handleKey(SDLK_SPACE));
    EXPECT_TRUE(speed.paused);
    speed.handleKey(SDLK_PERIOD);
    EXPECT_TRUE(speed.stepOnce);
    for (int i = 0; i < 6; ++i)
        speed.handleKey(SDLK_PLUS);
    EXPECT_DOUBLE_EQ(speed.factor, RunWatcher::kFastest);
    for (int i = 0; i < 8; ++i)
        speed.handleKey(SDLK_MINUS);
    EXPECT_DOUBLE_EQ(speed.factor, RunWatcher::kSlowest);
    EXPECT_FALSE(speed.handleKey(SDLK_a));
    EXPECT_FALSE(speed.stop);
    speed.handleKey(SDLK_ESCAPE);
    EXPECT_TRUE(speed.stop);
}
