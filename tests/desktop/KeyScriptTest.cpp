/*
 * Feeds key scripts to the parser and checks the timed SDL events that come out, then checks that
 * malformed entries are refused with an error quoting them.
 */
#include "app/desktop/KeyScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(KeyScriptTest, PressesHoldsAndWheelTurnsOnTheirFrames) {
    std::vector<KeyScript::Event> events;
    std::string error;
    // A lone frame releases its key one frame later, so 10 gives down at 10 and up at 11, while
    // 20-25 releases at 25.
    ASSERT_TRUE(KeyScript::parse("  10:Space 20-25:Left_Shift\n30:wheel:2 ", events, error)) << error;
    ASSERT_EQ(events.size(), 5u);
    const struct {
        unsigned frame;
        Uint32 type;
        SDL_Keycode key;
    } expected[] = {
        {10, SDL_KEYDOWN, SDLK_SPACE}, {11, SDL_KEYUP, SDLK_SPACE},        {20, SDL_KEYDOWN, SDLK_LSHIFT},
        {25, SDL_KEYUP, SDLK_LSHIFT},  {30, SDL_MOUSEWHEEL, SDLK_UNKNOWN},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(events[i].event.type, expected[i].type) << i;
        // The wheel row has no key, and SDL_Event is a union, so keysym means nothing there.
        if (expected[i].key != SDLK_UNKNOWN)
            EXPECT_EQ(events[i].event.key.keysym.sym, expected[i].key) << i;
    }
    EXPECT_EQ(events[4].event.wheel.y, -2) << "towards the player is SDL's negative y";

    for (const char* bad :
         {"Space", "0:Space", "10:NoSuchKey", "20-10:Left", "5-9:wheel:1", "5:wheel:0", "x:Return", "10:"}) {
        EXPECT_FALSE(KeyScript::parse(bad, events, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

}  // namespace
