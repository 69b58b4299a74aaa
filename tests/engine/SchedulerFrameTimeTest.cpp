#include <vector>

#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {

class SchedulerFrameTimeTest : public EngineTest {};

// Timers pass their period to the callback; for an every-frame timer that is the frame time,
// not its interval of 0.
TEST_F(SchedulerFrameTimeTest, EveryFrameTimerReceivesTheFrameTime) {
    engine::Scene* scene = runScene();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    std::vector<float> received;
    node->schedule([&received](float dt) { received.push_back(dt); }, "every frame", 0);
    director()->mainLoop(0.25f);
    director()->mainLoop(0.5f);
    EXPECT_EQ(received, (std::vector<float>{0.25f, 0.5f}));
}

}  // namespace
