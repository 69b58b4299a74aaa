/*
 * Runs actions on nodes in simulated frames and checks the state they leave behind. A test hands
 * actions to a node with runAction, advances time with step or run, then reads the node's
 * properties or its count of running actions. The first tests cover end states, easing and
 * sequences; the later ones cover what happens when actions stop, remove or destroy their own
 * targets while the action manager is at work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

using namespace engine;

// Relative actions count from the start position (10, 20) set here, so MoveBy (5, -5) ends at (15,
// 15). Both pointers are raw and retain nothing: a test that removes the node from the scene must
// not read it afterwards.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        scene = runScene();
        node = Node::create();
        node->setPosition(10, 20);
        scene->addChild(node);
    }
    // Steps whole seconds in frames of 0.1 s.
    void run(float seconds) { step(static_cast<int>(std::lround(seconds * 10)), 0.1f); }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, EveryActionReachesItsEndState) {
    // make is a function so that an action is created just before it is run; created objects are
    // autoreleased, and the pool is drained at a frame's end, while earlier cases are still
    // running.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // The expected values follow from the start state set in the loop below. RotateTo 270 from 0
    // would turn by more than 180 degrees, so it goes the other way and ends at 270 - 360 = -90,
    // whereas RotateBy keeps its full 450. Repeat moves three times by 10, from x = 10 to 40.
    const Case cases[] = {
        {"MoveTo", [] { return MoveTo::create(1, Vec2(110, 70)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 70)); }},
        {"MoveBy", [] { return MoveBy::create(1, Vec2(5, -5)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 15)); }},
        {"ScaleTo", [] { return ScaleTo::create(1, 3); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 3);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3);
         }},
        {"ScaleTo xy", [] { return ScaleTo::create(1, 2, 0.5f); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(1, 2, 3); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3);
         }},
        {"RotateTo short way", [] { return RotateTo::create(1, 270); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -90); }},
        {"RotateBy", [] { return RotateBy::create(1, 450); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 450); }},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeIn", [] { return FadeIn::create(1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeTo", [] { return FadeTo::create(1, 100); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"TintTo", [] { return TintTo::create(1, Color3B(10, 20, 30)); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"BezierTo",
         [] {
             return BezierTo::create(1, BezierConfig{Vec2(50, 50), Vec2(0, 300), Vec2(300, 0)});
         },
         [](Node* n) {
             EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
             EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
         }},
        {"BezierBy",
         [] {
             // The first point of the config is the end of the curve. BezierTo stops at (50, 50)
             // itself; BezierBy adds it to the start, 10 + 50 = 60 and 20 + 50 = 70.
             return BezierBy::create(1, BezierConfig{Vec2(50, 50), Vec2(0, 300), Vec2(300, 0)});
         },
         [](Node* n) {
             EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
             EXPECT_NEAR(n->getPositionY(), 70, 1e-3);
         }},
        {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Place", [] { return Place::create(Vec2(1, 2)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 2)); }},
        {"EaseSineIn", [] { return EaseSineIn::create(MoveBy::create(1, Vec2(100, 0))); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 110, 1e-3); }},
        {"Spawn",
         [] {
             // The fade is over after half the time, so its end value also has to last until the
             // longer move is done.
             return Spawn::create({MoveBy::create(1, Vec2(10, 0)), FadeTo::create(0.5f, 0)});
         },
         [](Node* n) {
             EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
             EXPECT_EQ(n->getOpacity(), 0);
         }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.3f, Vec2(10, 0)), 3); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 40, 1e-3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one node, so whatever an earlier one changed is put back first; after
        // Hide, for example, the node would stay invisible. Opacity starts at 200, which is none
        // of the fades' end values, so a fade that did nothing would be noticed.
        node->setPosition(10, 20);
        node->setScale(1);
        node->setRotation(0);
        node->setOpacity(200);
        node->setVisible(true);
        node->setColor(Color3B::white());
        node->runAction(c.make());
        run(1.2f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        c.check(node);
    }
}

TEST_F(ActionsTest, EasingBendsTheMidpoint) {
    struct Case {
        const char* name;
        std::function<Action*(ActionInterval*)> ease;
        float expectedAtHalf;
    };
    // Half of the 100 units is 50 for the linear move. Sine in gives 100 * (1 - cos 45°), about
    // 29.3, and sine out 100 * sin 45°, about 70.7.
    const Case cases[] = {
        {"linear", [](ActionInterval* a) { return a; }, 50},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 100 * (1 - std::cos(M_PI / 4))},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 100 * std::sin(M_PI / 4)},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 50},
    };
    for (const Case& c : cases) {
        // The previous case was left at its halfway point and would go on moving the node.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(c.ease(MoveBy::create(1, Vec2(100, 0))));
        run(0.5f);
        EXPECT_NEAR(node->getPositionX(), c.expectedAtHalf, 1e-3) << c.name;
    }
}

TEST_F(ActionsTest, SequenceRunsCallsAfterTheirDelays) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create({
        CallFunc::create([&] { calls.push_back("start"); }),
        DelayTime::create(0.3f),
        CallFunc::create([&] { calls.push_back("after 0.3"); }),
        DelayTime::create(0.2f),
        CallFuncN::create([&](Node* n) { calls.push_back(n == node ? "node" : "other"); }),
    }));
    // The first call has no delay before it and runs in the first frame. The total is then 0.3 s
    // after two more frames, 0.4 s after the next, and 0.5 s after the last, where the second
    // delay ends and the final call runs in the same frame.
    step(1, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    step(2, 0.1f);
    EXPECT_EQ(calls.size(), 2u);  // 0.3 s reached on the third frame
    step(1, 0.1f);
    EXPECT_EQ(calls.size(), 2u);
    step(1, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "after 0.3", "node"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemoveSelfAtTheEndOfASequenceRemovesTheNodeSafely) {
    bool after = false;
    node->runAction(Sequence::create(
        {FadeOut::create(0.2f), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    run(0.3f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after);  // the node's clean-up stopped the rest of the sequence
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftOverTime) {
    node->setRotation(0);
    // A round ends in the middle of a frame, at 0.25 s, and the other 0.05 s goes to the next
    // round. If it were dropped, a round would take 0.3 s, and one second would give 3 * 90 + 36 =
    // 306 degrees, not 360.
    node->runAction(RepeatForever::create(RotateBy::create(0.25f, 90)));
    run(1.0f);  // four rounds of 0.25 s in frames of 0.1 s
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 0, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    Action* move = MoveBy::create(1, Vec2(100, 0));
    move->setTag(7);
    node->runAction(move);
    node->runAction(RotateBy::create(1, 90));
    EXPECT_TRUE(node->isActionRunningByTag(7));
    EXPECT_EQ(node->getActionByTag(7), move);
    node->stopActionByTag(7);
    EXPECT_FALSE(node->isActionRunningByTag(7));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    run(0.5f);
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionsTest, AnActionMayStopAllActionsOfItsTarget) {
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { node->stopAllActions(); })}));
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    run(1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The move gains 10 a frame, so x is 10 or 20 depending on which action steps first in the
    // frame of the stop. Unstopped, it would reach 110.
    EXPECT_LT(node->getPositionX(), 30);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    // The RefPtr keeps the node alive through the frames in which it has no parent.
    RefPtr<Node> offStage = Node::create();
    offStage->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    run(1.0f);
    EXPECT_EQ(offStage->getPositionX(), 0);
    scene->addChild(offStage.get());
    run(1.0f);
    EXPECT_NEAR(offStage->getPositionX(), 10, 1e-4);
}

namespace {
// An action that owns a node, as a callback holding a node would: releasing the action
// releases the node, whose destructor removes the node's own actions.
class HoldsNode : public Action {
public:
    explicit HoldsNode(Node* held, bool* released) : held_(held), released_(released) {}
    ~HoldsNode() override { *released_ = true; }
    void step(float dt) override { (void)dt; }
    // It is never done, so it stays with its target until it is removed. That keeps the moment of
    // release in the test's hands.
    bool isDone() const override { return false; }

private:
    RefPtr<Node> held_;
    bool* released_;
};
}  // namespace

TEST_F(ActionsTest, RemovingEveryActionSurvivesAnActionWhoseReleaseDestroysAnotherTarget) {
    bool holderReleased = false, laterReleased = false;
    {
        // The block ends this reference, so that after the next pool drain the holder's action is
        // what keeps the node alive.
        RefPtr<Node> held(Node::create());
        node->runAction(autoreleased(new HoldsNode(held.get(), &holderReleased), true));
        held->runAction(RepeatForever::create(RotateBy::create(1, 90)));  // listed after its holder
    }
    Node* later = Node::create();
    scene->addChild(later);
    later->runAction(autoreleased(new HoldsNode(Node::create(), &laterReleased), true));
    ActionManager* actions = Director::getInstance()->getActionManager();
    run(0.1f);  // the frame's end drains the pool: the actions are the last owners

    // Releasing the holder destroys the held node, whose destructor removes its own actions while
    // this call is still working through the targets. The call has to cope with that entry
    // vanishing and still reach the one after it.
    actions->removeAllActions();

    EXPECT_TRUE(holderReleased);
    EXPECT_TRUE(laterReleased);  // the target after the destroyed one is not skipped
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(later), 0u);
}
