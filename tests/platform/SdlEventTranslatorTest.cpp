/*
 * Feeds hand-made SDL events to the translator and checks what reaches the director's dispatchers
 * and the translator's callbacks. A journal registered for touches and keys records each callback
 * in order, with the design position of each touch. The coordinate tests compare window pixels,
 * counted down from the top left, with design points, counted up from the bottom left, on several
 * screen shapes. The rest cover cancelled touches, moves to the background and back, keys,
 * resizing and quitting. No window is opened, so events go straight to handle().
 */
#include "engine/platform/SdlEventTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The expected mapping for one window size: scale is pixels per design unit, the same on both
// axes, and design is the resulting visible design size.
struct ScreenCase {
    const char* name;
    float width, height;
    ResolutionPolicy policy;
    float scale;
    Size design;
    // Window pixel -> design point.
    std::vector<std::pair<Vec2, Vec2>> probes;
};

// A probe is divided by the scale and then flipped in height. At 1080 x 1920, pixel (150, 1770)
// over 1.5 is (100, 1180), and 1280 - 1180 gives (100, 100). With the height fixed, 1024 / 1280 is
// a scale of 0.8, so a width of 768 pixels shows 768 / 0.8 = 960 units.
const ScreenCase kScreens[] = {
    {"720x1280",
     720,
     1280,
     ResolutionPolicy::FixedWidth,
     1.0f,
     {720, 1280},
     {{{0, 0}, {0, 1280}}, {{360, 640}, {360, 640}}, {{720, 1280}, {720, 0}}, {{100, 1180}, {100, 100}}}},
    {"1080x1920",
     1080,
     1920,
     ResolutionPolicy::FixedWidth,
     1.5f,
     {720, 1280},
     {{{0, 0}, {0, 1280}}, {{540, 960}, {360, 640}}, {{1080, 1920}, {720, 0}}, {{150, 1770}, {100, 100}}}},
    // 16:10, shown with the width kept: the design grows less in height.
    {"800x1280",
     800,
     1280,
     ResolutionPolicy::FixedWidth,
     800.0f / 720,
     {720, 1152},
     {{{0, 0}, {0, 1152}}, {{400, 640}, {360, 576}}, {{800, 1280}, {720, 0}}}},
    {"768x1024",
     768,
     1024,
     ResolutionPolicy::FixedHeight,
     0.8f,
     {960, 1280},
     {{{0, 0}, {0, 1280}}, {{384, 512}, {480, 640}}, {{768, 1024}, {960, 0}}, {{80, 944}, {100, 100}}}},
};

// Touches add an entry to both lists, but keys add only a line, so the indexes match only while no
// key has been pressed.
struct Journal : TouchDelegate, KeypadDelegate {
    std::vector<std::string> lines;
    std::vector<Vec2> locations;

    // The location is copied during the callback, so later movement of the same touch does not
    // change what was recorded.
    void note(const char* what, Touch* touch) {
        lines.push_back(std::string(what) + "#" + std::to_string(touch->getId()));
        locations.push_back(touch->getLocation());
    }
    // Returning true claims the touch, which is what brings its later moved, ended and cancelled
    // callbacks here.
    bool onTouchBegan(Touch* touch, Event*) override {
        note("began", touch);
        return true;
    }
    void onTouchMoved(Touch* touch, Event*) override { note("moved", touch); }
    void onTouchEnded(Touch* touch, Event*) override { note("ended", touch); }
    void onTouchCancelled(Touch* touch, Event*) override { note("cancelled", touch); }
    void keyBackClicked() override { lines.push_back("back"); }
    void keyMenuClicked() override { lines.push_back("menu"); }
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// No button state is filled in: whether this motion is a drag has to follow from the button events
// handled before it.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event key(SDL_Keycode code, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// For a size change, data1 is the new width and data2 the new height; the other events used here
// leave both at 0.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

}  // namespace

class SdlEventTranslatorTest : public EngineTest {
protected:
    void SetUp() override {
        useScreen(720, 1280);
        director()->getTouchDispatcher()->addTargetedDelegate(&journal, 0, true);
        director()->getKeypadDispatcher()->addDelegate(&journal);
    }
    // The dispatchers were given a pointer to the journal, so it is taken out before the base
    // fixture ends and the member is destroyed.
    void TearDown() override {
        director()->getTouchDispatcher()->removeDelegate(&journal);
        director()->getKeypadDispatcher()->removeDelegate(&journal);
        EngineTest::TearDown();
    }
    void feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events)
            translator.handle(event);
    }

    Journal journal;
    // Created before SetUp picks a screen and kept while tests switch screens, so the mapping has
    // to come from the director's current state, not from values stored at construction.
    SdlEventTranslator translator{director()};
};

TEST_F(SdlEventTranslatorTest, WindowPixelsMapOntoTheDesignSpaceOfEachScreenShape) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        useScreen(screen.width, screen.height, screen.policy);
        EXPECT_FLOAT_EQ(director()->getScaleX(), screen.scale);
        EXPECT_FLOAT_EQ(director()->getScaleY(), screen.scale);
        EXPECT_EQ(director()->getWinSize(), screen.design);
        for (const auto& probe : screen.probes) {
            Vec2 design =
                translator.windowToDesign(static_cast<int>(probe.first.x), static_cast<int>(probe.first.y));
            // A small tolerance, because a scale such as 800 / 720 has no exact float value.
            EXPECT_NEAR(design.x, probe.second.x, 1e-3) << probe.first.x << "," << probe.first.y;
            EXPECT_NEAR(design.y, probe.second.y, 1e-3) << probe.first.x << "," << probe.first.y;
        }
    }
}

TEST_F(SdlEventTranslatorTest, HighDpiWindowUnitsAreScaledToPixelsFirst) {
    useScreen(1080, 1920);
    translator.setPixelRatio(2, 2);  // a 540 x 960 window drawing 1080 x 1920 pixels
    // (270, 480) doubles to pixel (540, 960); over the scale of 1.5 that is (360, 640), and the
    // flip gives 1280 - 640 = 640 again.
    Vec2 design = translator.windowToDesign(270, 480);
    EXPECT_NEAR(design.x, 360, 1e-3);
    EXPECT_NEAR(design.y, 640, 1e-3);
}

TEST_F(SdlEventTranslatorTest, TheLeftButtonIsFingerZeroInDesignCoordinates) {
    useScreen(1080, 1920);
    feed({mouseMotion(10, 10),  // no button held: not a touch
          mouseButton(SDL_MOUSEBUTTONDOWN, 540, 960), mouseMotion(150, 1770),
          mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),  // other buttons are not fingers
          mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT), mouseButton(SDL_MOUSEBUTTONUP, 1080, 0),
          mouseMotion(20, 20)});
    // Seven events leave three lines. The right button's release in the middle must not end the
    // touch, or the left release at (1080, 0) would find nothing to end.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"began#0", "moved#0", "ended#0"}));
    ASSERT_EQ(journal.locations.size(), 3u);
    EXPECT_EQ(journal.locations[0], Vec2(360, 640));
    EXPECT_EQ(journal.locations[1], Vec2(100, 100));
    // The top right pixel corner: 1080 / 1.5 = 720 across, and row 0 is the full design height of
    // 1280.
    EXPECT_EQ(journal.locations[2], Vec2(720, 1280));
    EXPECT_FALSE(director()->getTouchDispatcher()->isTouchActive(0));
}

TEST_F(SdlEventTranslatorTest, LosingTheFocusOrMinimisingCancelsAHeldTouch) {
    // The release after the lost focus must not add "ended", since the touch was already
    // cancelled. Regaining the focus puts the window back in front before the second press.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 100), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"began#0", "cancelled#0", "began#0", "cancelled#0"}));
    EXPECT_FALSE(translator.isTouching());
}

// The window is in the background while it is minimised or without the focus, whichever came
// first, and back only once it is neither; repeated events are one move each way.
struct AwayCase {
    const char* name;
    std::vector<Uint8> events;
    // "B" for a move to the background, "F" for one back, in order.
    std::string moves;
};

TEST_F(SdlEventTranslatorTest, MinimisingOrLosingTheFocusIsTheBackgroundUntilBothAreOver) {
    // In the third case the lost focus gives "B", minimising adds nothing, restoring is not enough
    // while the focus is away, and only the regained focus gives "F". Tracking just one of the two
    // conditions would fail here or in the two cases that end in the background.
    const AwayCase cases[] = {
        {"focus lost and regained", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, "BF"},
        {"minimised and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_RESTORED},
         "BF"},
        {"minimised, which takes the focus, then restored and focused",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         "BF"},
        {"restored but still without the focus",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
         "B"},
        {"focused but still minimised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED}, "B"},
        {"focus gained at start-up is no move", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}, ""},
        {"twice away and back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
          SDL_WINDOWEVENT_RESTORED},
         "BFBF"},
    };
    for (const AwayCase& c : cases) {
        // A new translator for each case, since some cases end in the background and that state
        // would carry over to the next.
        SdlEventTranslator fresh(director());
        std::string moves;
        // Both callbacks append to one string, so the comparison checks their order as well as
        // their number.
        fresh.onEnteredBackground = [&] { moves += "B"; };
        fresh.onWillEnterForeground = [&] { moves += "F"; };
        for (Uint8 id : c.events)
            fresh.handle(windowEvent(id));
        EXPECT_EQ(moves, c.moves) << c.name;
    }
}

TEST_F(SdlEventTranslatorTest, KeysWindowEventsAndQuit) {
    int resizedW = 0, resizedH = 0, resets = 0;
    translator.onResized = [&](int w, int h) {
        resizedW = w;
        resizedH = h;
    };
    translator.onRenderDeviceReset = [&] { ++resets; };
    int fullScreenToggles = 0;
    translator.onToggleFullScreen = [&] { ++fullScreenToggles; };
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    // Escape, Backspace and the back key each give "back", F1 and the menu key each give "menu",
    // and the letter gives nothing. The repeated Escape is dropped, so holding the key does not go
    // back several times.
    feed({key(SDLK_ESCAPE), key(SDLK_ESCAPE, true), key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_F1),
          key(SDLK_MENU), key(SDLK_a), key(SDLK_F11), key(SDLK_F11, true),
          windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 768, 1024), reset});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"back", "back", "back", "menu", "menu"}));
    EXPECT_EQ(resizedW, 768);
    EXPECT_EQ(resizedH, 1024);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(fullScreenToggles, 1);  // a held F11 is one press

    // Checked first to show that none of the events above, Escape included, counts as a request to
    // quit.
    EXPECT_FALSE(translator.isQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(translator.handle(quit));
    EXPECT_TRUE(translator.isQuitRequested());
}
