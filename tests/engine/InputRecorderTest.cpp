// The input a run is given from outside is recorded with its frame, and played again it reaches
// the receivers in the same order and on the same frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scheduler.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Writes down what arrives, with the frame; on a touch-down at x = 99 it gives the dispatchers
// more input of its own (a cancellation and a key), as a game's receiver may.
struct Journal : TouchDelegate, KeypadDelegate {
    std::vector<std::string> lines;
    Director* director = nullptr;

    void note(const std::string& what, const Touch* touch) {
        lines.push_back(std::to_string(director->getTotalFrames()) +
                        (director->isInFrame() ? " in " : " before ") + what +
                        (touch ? " " + std::to_string(touch->getLocation().x) : ""));
    }
    bool onTouchBegan(Touch* touch, Event*) override {
        note("began", touch);
        if (touch->getLocation().x == 99) {
            director->getKeypadDispatcher()->dispatchMenuKey();
            director->getTouchDispatcher()->touchCancelled(touch->getId(), touch->getLocation());
        }
        return true;
    }
    void onTouchMoved(Touch* touch, Event*) override { note("moved", touch); }
    void onTouchEnded(Touch* touch, Event*) override { note("ended", touch); }
    void onTouchCancelled(Touch* touch, Event*) override { note("cancelled", touch); }
    void keyBackClicked() override { note("back", nullptr); }
    void keyMenuClicked() override { note("menu", nullptr); }
};

class InputRecorderTest : public EngineTest {
protected:
    void listen() {
        journal.director = director();
        director()->getTouchDispatcher()->addTargetedDelegate(&journal, 0, true);
        director()->getKeypadDispatcher()->addDelegate(&journal);
    }

    Journal journal;
};

}  // namespace

TEST_F(InputRecorderTest, RecordsOutsideInputOnlyAndPlaysItBackTheSame) {
    listen();
    InputLog log;
    {
        InputRecorder recorder(director());
        TouchDispatcher* touches = director()->getTouchDispatcher();
        // From a per-frame update on frame 2: input inside a frame.
        int self = 0;
        director()->getScheduler()->scheduleUpdate(&self, InputPlayer::kInFramePriority, false, [&](float) {
            if (director()->getTotalFrames() == 2)
                touches->touchMoved(0, Vec2(12, 5));
        });
        touches->touchBegan(0, Vec2(10, 5));
        step(2);
        step(1);
        touches->touchBegan(0, Vec2(14, 5));  // the end of the first touch was lost
        director()->getKeypadDispatcher()->dispatchBackKey();
        touches->tap(1, Vec2(99, 0));  // its receiver cancels it and presses the menu key itself
        step(1);
        touches->touchEnded(0, Vec2(15, 5));
        step(2);
        director()->getScheduler()->unscheduleUpdate(&self);
        touches->touchBegan(2, Vec2(20, 5));  // as the run ends, after its last frame
        recorder.stop();
        log = recorder.log();
    }
    std::vector<std::string> recorded;
    for (const InputLogEvent& e : log.events)
        recorded.push_back(std::to_string(e.frame) + (e.inFrame ? " in " : " before ") +
                           InputLog::kindName(e.kind) +
                           (e.kind == InputKind::Back ? "" : " " + std::to_string(static_cast<int>(e.x))));
    recorded.push_back("end " + std::to_string(log.frames));
    // The receiver's own menu key and cancellation, and the cancellation that closes the lost
    // touch, follow from the recorded input and are not recorded; the move on frame 2 came from
    // inside the frame.
    const std::vector<std::string> expected = {"0 before began 10", "2 in moved 12",     "3 before began 14",
                                               "3 before back",     "3 before began 99", "3 before ended 99",
                                               "4 before ended 15", "6 before began 20", "end 6"};
    EXPECT_EQ(recorded, expected);

    const std::vector<std::string> heard = journal.lines;
    Director::destroyInstance();
    journal = Journal();
    listen();
    InputPlayer player(director(), log);
    for (unsigned frame = 0; frame < log.frames; ++frame) {
        player.deliverBeforeFrame();
        step(1);
    }
    player.deliverBeforeFrame();
    EXPECT_TRUE(player.isDone());
    EXPECT_EQ(journal.lines, heard);
}
