/*
 * Drives timers through whole director frames and compares what fired with exact frame numbers,
 * counts or call orders. Node timers are set through the node, while one test goes to the
 * Scheduler directly with bare addresses as targets. Callbacks write into locals of the test by
 * reference, so a timer must be gone, or no more frames run, once those locals end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "support/EngineTest.h"

using namespace engine;

using SchedulerTest = EngineTest;

namespace {
// Frames (1-based) on which a timer fired.
std::vector<int> firingFrames(Node* node, float interval, unsigned repeat, float delay, int frames,
                              float dt) {
    std::vector<int> fired;
    // Declared outside the loop because the callback captures it by reference and must read the
    // number of the frame being run.
    int frame = 0;
    node->schedule([&](float) { fired.push_back(frame); }, "t", interval, repeat, delay);
    for (frame = 1; frame <= frames; ++frame)
        Director::getInstance()->mainLoop(dt);
    // Frees the key "t" for the next case on the same node, and drops the callback before the
    // locals it refers to disappear.
    node->unschedule("t");
    return fired;
}
}  // namespace

TEST_F(SchedulerTest, TimersFireOnTheFrameTheirIntervalIsReached) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        float dt;
        std::vector<int> expected;
    };
    // Repeat counts the firings after the first, so 0 fires once and 2 fires three times. At 1/60
    // s, a 0.07 s delay is not reached after 4 frames (0.067) but is after 5 (0.083). With dt 0.1,
    // a delay of 0.2 fires on frame 2 and the 0.5 interval then adds 5 frames each time: 7, 12. A
    // frame of 0.25 s spans the 0.1 interval twice and still fires once.
    const Case cases[] = {
        {"half a second at 60 fps", 0.5f, Node::kRepeatForever, 0, 61, 1.0f / 60, {30, 60}},
        {"0.1 s at 60 fps (6 frames each)", 0.1f, Node::kRepeatForever, 0, 19, 1.0f / 60, {6, 12, 18}},
        {"every frame", 0, Node::kRepeatForever, 0, 3, 1.0f / 60, {1, 2, 3}},
        {"one shot after 0.07 s", 0, 0, 0.07f, 10, 1.0f / 60, {5}},
        {"one shot after 0.28 s", 0, 0, 0.28f, 30, 1.0f / 60, {17}},
        {"repeat 2 more times", 0.1f, 2, 0, 60, 1.0f / 60, {6, 12, 18}},
        {"delay then interval", 0.5f, Node::kRepeatForever, 0.2f, 15, 0.1f, {2, 7, 12}},
        {"at most once per frame", 0.1f, Node::kRepeatForever, 0, 3, 0.25f, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firingFrames(node, c.interval, c.repeat, c.delay, c.frames, c.dt), c.expected) << c.name;
    }
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    Scheduler* scheduler = director()->getScheduler();
    // Only the addresses matter, as three distinct target keys; the values are never read.
    int a, b, c;
    scheduler->schedule([&](float) { order.push_back("timer"); }, &a, "t", 0, Scheduler::kRepeatForever, 0,
                        false);
    scheduler->scheduleUpdate(&b, 5, false, [&](float) { order.push_back("update5"); });
    // Registered last yet expected first, so registration order cannot produce the result by
    // chance.
    scheduler->scheduleUpdate(&c, -1, false, [&](float) { order.push_back("update-1"); });
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update-1", "update5", "timer"}));
    // The targets and the captured order vector are locals, so nothing may stay scheduled past
    // this test.
    scheduler->unscheduleAllForTarget(&a);
    scheduler->unscheduleAllForTarget(&b);
    scheduler->unscheduleAllForTarget(&c);
    (void)scene;
}

TEST_F(SchedulerTest, TimersOfANodeOffStageWaitUntilItEnters) {
    Scene* scene = runScene();
    // Held by a RefPtr because no parent keeps the node alive during the frames before it is
    // added.
    RefPtr<Node> node = Node::create();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "t", 0);
    step(3);
    EXPECT_EQ(fired, 0);
    scene->addChild(node.get());
    step(2);
    // Two frames on stage, two firings: the three frames spent waiting are not made up.
    EXPECT_EQ(fired, 2);
    node->pauseSchedulerAndActions();
    step(2);
    EXPECT_EQ(fired, 2);
    node->resumeSchedulerAndActions();
    step(1);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndScheduleDuringAFrame) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> calls;
    node->schedule(
        [&](float) {
            calls.push_back("first");
            // "second" is due in this same frame and must be skipped, so the removal has to work
            // at once.
            node->unschedule("second");
            node->scheduleOnce([&](float) { calls.push_back("late"); }, "late", 0);
            node->unschedule("first");
        },
        "first", 0);
    node->schedule([&](float) { calls.push_back("second"); }, "second", 0);
    step(1);
    // "late" was added during the frame, so it waits for the next one even with a delay of 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(SchedulerTest, ASelfRemovingNodeInItsTimerIsSafe) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule(
        [&, node](float) {
            ++fired;
            node->removeFromParent();  // last reference: the node is destroyed inside its own timer
        },
        "t", 0);
    // Due in the same frame as "t", but must not run once the node has left, neither then nor in
    // the two frames after.
    node->schedule([&](float) { ++fired; }, "u", 0);
    step(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyChangesItsInterval) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "t", 1.0f);
    node->schedule([&](float) { ++fired; }, "t", 0);
    step(3);
    // Three firings in three frames show the interval of 0 took over from 1.0. Both callbacks do
    // the same, so this does not settle which of them is kept.
    EXPECT_EQ(fired, 3);
}
