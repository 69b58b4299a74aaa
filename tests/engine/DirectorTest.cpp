/*
 * Checks when the director changes scenes, how it fits a 720x1280 design into windows of other
 * shapes, and what a stopped loop still does. Running or replacing a scene is only a request that
 * the next frame carries out, so the tests step frames between asking and looking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

using DirectorTest = EngineTest;

namespace {
// Writes its label to a journal shared by several scenes, which shows their order of entering and
// leaving. The journal pointer is used unchecked, so it must be set before the scene runs.
class JournalScene : public Scene {
public:
    ENGINE_CREATE_FUNC(JournalScene)
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void onEnter() override {
        Scene::onEnter();
        journal->push_back(label + ":enter");
    }
    void onExit() override {
        Scene::onExit();
        journal->push_back(label + ":exit");
    }
};
}  // namespace

TEST_F(DirectorTest, SceneReplacementTakesEffectAtTheStartOfTheNextFrame) {
    static std::vector<std::string> journal;  // outlives the scenes, which end after the test body
    journal.clear();
    auto* first = JournalScene::create();
    first->journal = &journal;
    first->label = "first";
    auto* second = JournalScene::create();
    second->journal = &journal;
    second->label = "second";
    second->retain();  // the test holds it until the director does

    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), first);

    // Asked for inside a frame (here from a timer): the old scene finishes that frame.
    int oldSceneFrames = 0;
    // With an interval of 0 the timer fires in each frame, so a second count would show that the
    // old scene got another frame after asking for its replacement.
    first->schedule(
        [&](float) {
            ++oldSceneFrames;
            director()->replaceScene(second);
        },
        "swap", 0);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(oldSceneFrames, 1);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(oldSceneFrames, 1);  // cleaned up: its timer did not run again
    EXPECT_EQ(journal, (std::vector<std::string>{"first:enter", "first:exit", "second:enter"}));
    second->release();
}

TEST_F(DirectorTest, ScreenPoliciesFollowTheWindowShape) {
    struct Case {
        float frameW, frameH;
        ResolutionPolicy policy;
        float winW, winH;
    };
    // FixedWidth scales by width: 800 / 720 = 1.11, and 1280 / 1.11 leaves a height of 1152.
    // FixedHeight scales by height: 1024 / 1280 = 0.8, and 768 / 0.8 gives a width of 960.
    const Case cases[] = {
        {720, 1280, ResolutionPolicy::FixedWidth, 720, 1280},
        {1080, 1920, ResolutionPolicy::FixedWidth, 720, 1280},
        {800, 1280, ResolutionPolicy::FixedWidth, 720, 1152},
        {1200, 1920, ResolutionPolicy::FixedWidth, 720, 1152},
        {768, 1024, ResolutionPolicy::FixedHeight, 960, 1280},
        {540, 960, ResolutionPolicy::FixedWidth, 720, 1280},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frameW, c.frameH);
        director()->setDesignResolutionSize(720, 1280, c.policy);
        Size visible = director()->getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, c.winW) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(visible.height, c.winH) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
        // The whole window shows the design area: its corners map onto the visible corners.
        Vec2 topLeft = director()->convertToGL(Vec2(0, 0));
        Vec2 bottomRight = director()->convertToGL(Vec2(c.frameW, c.frameH));
        // Window coordinates start at the top left with y going down, GL ones at the bottom left
        // with y going up, so the window's (0, 0) maps to the full height.
        EXPECT_NEAR(topLeft.x, 0, 0.01);
        EXPECT_NEAR(topLeft.y, c.winH, 1.0);
        EXPECT_NEAR(bottomRight.x, c.winW, 1.0);
        EXPECT_NEAR(bottomRight.y, 0, 1.0);
    }
}

TEST_F(DirectorTest, ShowAllLetterboxesAndMapsThroughTheViewport) {
    director()->setFrameSize(1000, 1000);
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
    // The smaller scale wins: 1000 / 1280 = 0.78125. The width becomes 720 * 0.78125 = 562.5, and
    // the remaining 437.5 is split into two bars of 218.75.
    Rect viewport = director()->getViewportRect();
    EXPECT_NEAR(viewport.size.height, 1000, 0.01);
    EXPECT_NEAR(viewport.size.width, 562.5, 0.01);
    EXPECT_NEAR(viewport.origin.x, 218.75, 0.01);
    Vec2 centre = director()->convertToGL(Vec2(500, 500));
    EXPECT_NEAR(centre.x, 360, 0.01);
    EXPECT_NEAR(centre.y, 640, 0.01);
    Vec2 back = director()->convertToUI(centre);
    EXPECT_NEAR(back.x, 500, 0.01);
    EXPECT_NEAR(back.y, 500, 0.01);
}

TEST_F(DirectorTest, AStoppedLoopRunsNothingButStillDrainsThePool) {
    runScene();
    Node* node = Node::create();
    node->retain();
    director()->getRunningScene()->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "t", 0);
    director()->stopAnimation();
    Node::create();  // autoreleased
    step(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    director()->startAnimation();
    // One frame gives one call: the two frames spent stopped are not made up for.
    step(1);
    EXPECT_EQ(fired, 1);
    node->release();
}
