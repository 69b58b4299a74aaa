
/*
 * Plays layout actions by file and action name on widget trees built from dialog.json and checks
 * keyframe values, completion callbacks, stopping, restarting and what happens when a tree goes
 * away. Each test starts with one tree in a touch group on a running scene. Actions go through the
 * shared manager and frames are stepped by hand, so the time played is the number of steps times
 * the step length. Callbacks raise a counter, which shows missing as well as repeated completions.
 */
#include "UiTest.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

using namespace engine;

class ActionManagerExTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = runScene();
        group = TouchGroup::create();
        group->addWidget(GUIReader::getInstance()->widgetFromJsonFile("dialog.json"));
        scene->addChild(group);
        panel = group->getWidgetByName("panel");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use panel
        // without checking it again.
        ASSERT_NE(panel, nullptr);
    }

    ActionManagerEx* actions() { return ActionManagerEx::getInstance(); }

    Scene* scene = nullptr;
    TouchGroup* group = nullptr;
    Widget* panel = nullptr;
    int completions = 0;
};

TEST_F(ActionManagerExTest, AnActionAnimatesItsWidgetsAndCompletesOnceAtItsLastKeyframe) {
    ASSERT_TRUE(actions()->playActionByName("UI/dialog.json", "Add", [this] { ++completions; }));
    // Keyframes at time 0 hold at once, before the first frame.
    EXPECT_EQ(panel->getScaleX(), 0);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_FALSE(group->getWidgetByName("btn_ok")->isVisible());
    step(6, 0.05f);  // 0.3 s: the last keyframe
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_TRUE(group->getWidgetByName("btn_ok")->isVisible());
    step(20, 0.05f);
    EXPECT_EQ(completions, 1);
    // The action was started as "UI/dialog.json" and is asked for as "dialog.json": both spellings
    // lead to the same file.
    EXPECT_FALSE(actions()->isActionPlaying("dialog.json", "Add"));
}

TEST_F(ActionManagerExTest, InBetweenKeyframesPropertiesMoveAndRotationsTurnTheFullWay) {
    actions()->playActionByName("dialog.json", "Remove", [this] { ++completions; });
    // Halfway, y has gone from 300 to -200 on its way to -700. The rotation reads 180 on its way
    // to 360, so a full turn is not taken for no turn at all.
    step(5, 0.05f);  // 0.25 s of 0.5 s
    EXPECT_NEAR(panel->getPositionY(), -200, 0.01);
    EXPECT_NEAR(panel->getRotation(), 180, 0.01);
    step(5, 0.05f);
    EXPECT_NEAR(panel->getPositionY(), -700, 0.01);
    EXPECT_NEAR(panel->getRotation(), 360, 0.01);
    EXPECT_EQ(completions, 1);
}

TEST_F(ActionManagerExTest, StoppingOrRestartingAnActionFiresNoStaleCompletion) {
    actions()->playActionByName("dialog.json", "Add", [this] { ++completions; });
    step(2, 0.05f);
    EXPECT_TRUE(actions()->isActionPlaying("dialog.json", "Add"));
    actions()->stopActionByName("UI/dialog.json", "Add");
    EXPECT_FALSE(actions()->isActionPlaying("dialog.json", "Add"));
    // Stopping leaves the panel at the scale it had reached: further frames neither advance it nor
    // put it back.
    float frozen = panel->getScaleX();
    step(10, 0.05f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(panel->getScaleX(), frozen);

    int second = 0;
    actions()->playActionByName("dialog.json", "Add", [this] { ++completions; });
    step(2, 0.05f);
    actions()->playActionByName("dialog.json", "Add", [&second] { ++second; });  // restarts
    step(20, 0.05f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ActionManagerExTest, AnUnknownActionIsLoggedAndStillCompletesOnTheNextFrame) {
    struct Case {
        const char* file;
        const char* action;
    };
    const Case cases[] = {{"dialog.json", "Vanish"}, {"UI/Other_UI.ExportJson", "Add"}};
    for (const Case& c : cases) {
        completions = 0;
        logLines.clear();
        EXPECT_FALSE(actions()->playActionByName(c.file, c.action, [this] { ++completions; }));
        EXPECT_EQ(logCount(c.action), 1);
        // The callback does not run inside the call, even though the return value already says
        // that nothing will play.
        EXPECT_EQ(completions, 0);
        step(3);
        EXPECT_EQ(completions, 1) << c.file << " " << c.action;
    }
    // An action without keyframes completes on the next frame as well.
    completions = 0;
    EXPECT_TRUE(actions()->playActionByName("dialog.json", "Empty", [this] { ++completions; }));
    step(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(ActionManagerExTest, ATreeThatGoesAwayTakesItsActionsAlong) {
    actions()->playActionByName("dialog.json", "Remove", [this] { ++completions; });
    step(2, 0.05f);
    group->removeFromParent();
    step(20, 0.05f);  // the tree is destroyed with the group
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(actions()->playActionByName("dialog.json", "Remove"));
}

TEST_F(ActionManagerExTest, TheNewestTreeOfAFilePlaysAndTheOlderOneTakesOverWhenItGoes) {
    TouchGroup* newer = TouchGroup::create();
    newer->addWidget(GUIReader::getInstance()->widgetFromJsonFile("dialog.json"));
    scene->addChild(newer);
    actions()->playActionByName("dialog.json", "Remove");
    step(10, 0.05f);
    EXPECT_NEAR(newer->getWidgetByName("panel")->getPositionY(), -700, 0.01);
    // 300 is the y the layout gives the panel, so the older tree stayed untouched while the newer
    // one moved.
    EXPECT_EQ(panel->getPositionY(), 300);
    newer->removeFromParent();
    step(1);
    actions()->playActionByName("dialog.json", "Remove");
    step(10, 0.05f);
    EXPECT_NEAR(panel->getPositionY(), -700, 0.01);
}
