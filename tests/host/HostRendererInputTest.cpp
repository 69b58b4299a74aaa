// The host's touches and keys as the Android entry points give them: fingers in the surface's
// pixels (origin top-left) reach the touch dispatcher in design units, through a changed surface
// too; the back and menu keys reach the key dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/HostRenderer.h"
#include "support/EngineTest.h"

using engine::HostRenderer;
using Phase = engine::HostRenderer::TouchPhase;

namespace {

// Records each callback as one line of text in `seen`, so that a test compares the whole sequence
// at once: order, finger ids and positions together.
struct Recorder : engine::TouchDelegate, engine::KeypadDelegate {
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override { return note("began", touch); }
    void onTouchMoved(engine::Touch* touch, engine::Event*) override { note("moved", touch); }
    void onTouchEnded(engine::Touch* touch, engine::Event*) override { note("ended", touch); }
    void onTouchCancelled(engine::Touch* touch, engine::Event*) override { note("cancelled", touch); }
    void keyBackClicked() override { seen.push_back("back"); }
    void keyMenuClicked() override { seen.push_back("menu"); }

    // The touch callbacks share this one format, "phase id x,y". The coordinates are cut to whole
    // units, which loses nothing for the even numbers these tests use.
    bool note(const char* what, engine::Touch* touch) {
        const engine::Vec2& at = touch->getLocation();
        seen.push_back(std::string(what) + " " + std::to_string(touch->getId()) + " " +
                       std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
        // onTouchBegan hands this true to the dispatcher as its claim on the finger; the tests
        // expect the later phases of the same finger to follow.
        return true;
    }
    std::vector<std::string> seen;
};

class HostRendererInputTest : public EngineTest {
protected:
    void SetUp() override {
        useScreen(360, 640);  // half the design: a pixel is two units
        director()->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);
        director()->getKeypadDispatcher()->addDelegate(&recorder);
    }
    // Both dispatchers were given the address of a fixture member, so it is taken out of them
    // before the base teardown runs and before the fixture itself goes.
    void TearDown() override {
        director()->getTouchDispatcher()->removeDelegate(&recorder);
        director()->getKeypadDispatcher()->removeDelegate(&recorder);
        EngineTest::TearDown();
    }
    Recorder recorder;
};

// At 360x640 a pixel is two units and y is turned over: (180, 160) gives x = 180 * 2 = 360 and y =
// (640 - 160) * 2 = 960. The bottom-left pixel corner (0, 640) becomes the origin.
TEST_F(HostRendererInputTest, FingersArriveInDesignUnitsWithTheirIds) {
    HostRenderer::touch(Phase::Began, 3, 180, 160);
    HostRenderer::touch(Phase::Moved, 3, 190, 170);
    HostRenderer::touch(Phase::Ended, 3, 190, 170);
    HostRenderer::touch(Phase::Began, 7, 0, 640);
    HostRenderer::touch(Phase::Cancelled, 7, 0, 640);
    const std::vector<std::string> expected = {"began 3 360,960", "moved 3 380,940", "ended 3 380,940",
                                               "began 7 0,0", "cancelled 7 0,0"};
    EXPECT_EQ(recorder.seen, expected);
}

// At 720x1280 a pixel is one unit, so the same finger position now gives (180, 1280 - 160) = (180,
// 1120). The second finger event must give the same point although a surface of 0x0 was reported
// in between.
TEST_F(HostRendererInputTest, AChangedSurfaceMapsFingersAnew) {
    HostRenderer::surfaceChanged(720, 1280);
    HostRenderer::touch(Phase::Began, 1, 180, 160);
    HostRenderer::surfaceChanged(0, 0);  // a surface of nothing keeps the last mapping
    HostRenderer::touch(Phase::Ended, 1, 180, 160);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"began 1 180,1120", "ended 1 180,1120"}));
}

TEST_F(HostRendererInputTest, BackAndMenuKeysReachTheKeyDispatcher) {
    HostRenderer::backKey();
    HostRenderer::menuKey();
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"back", "menu"}));
}

}  // namespace
