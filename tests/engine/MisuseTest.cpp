/*
 * Makes wrong calls into the engine on purpose and checks that each is refused with one log line
 * and no change to the running scene. A table of cases drives one parameterised test: the fixture
 * builds a small stage, takes a text snapshot, runs the case's call under MisuseTolerance, then
 * compares snapshots at once and two frames later. Further tests cover the check macro, the
 * nesting of the tolerance, and nodes released after the director is gone. The log sink and the
 * director are shared by the whole process, so each test has to put back what it changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scheduler.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Counts what reaches it, so that a double registration would show as a double delivery.
struct InputProbe : TouchDelegate, KeypadDelegate {
    int touches = 0;
    int backKeys = 0;
    // Returning false leaves the touch unclaimed, so a tap adds one to the count for each
    // registration of the probe.
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return false;
    }
    void keyBackClicked() override { ++backKeys; }
};

// Schedules a timer or runs an action on itself while it is being destroyed.
class DyingNode : public Node {
public:
    enum class LastWish { Schedule, ScheduleUpdate, RunAction };
    explicit DyingNode(LastWish wish) : wish_(wish) {}
    // This body runs before Node's own destructor, so the Node part is still whole and the call
    // really reaches its methods. The reference count has already dropped to zero by then, so
    // anything that kept the node as a target would be left with a dead pointer.
    ~DyingNode() override {
        switch (wish_) {
            case LastWish::Schedule:
                schedule([](float) {}, "farewell", 0);
                break;
            case LastWish::ScheduleUpdate:
                scheduleUpdate();
                break;
            case LastWish::RunAction:
                runAction(FadeOut::create(1));
                break;
        }
    }

private:
    LastWish wish_;
};

// A running scene with a small tree, a moving node with a timer, and one input receiver:
//   scene ── a (tag 1, action, timer "tick") ── leaf (tag 3)
//         └─ b (tag 2)
struct Stage {
    // These pointers own nothing. After buildStage the nodes live only as long as the tree that
    // holds them, so a case must not let a node drop out of the tree and then go on using it.
    Scene* scene = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* leaf = nullptr;
    Action* moving = nullptr;
    InputProbe probe;
};

struct MisuseCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Called with the finished stage. It may hold expectations of its own, for instance on what
    // the refused call returns.
    std::function<void(Stage&)> misuse;
    const char* logged;  // part of the one log line the rejection writes
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it, a failure would
// show the raw bytes of the struct.
void PrintTo(const MisuseCase& misuse, std::ostream* out) {
    *out << misuse.name;
}

// Writes a subtree as one line, so that two states can be compared as strings and a failure shows
// what differs. The leaf of the stage, for example, gives "3(z0 ref1 actions0 running)[]". The
// reference count is part of it, so a refused call that still retained a node shows up too.
std::string describe(const Node* node) {
    std::string text = std::to_string(node->getTag()) + "(z" + std::to_string(node->getZOrder()) + " ref" +
                       std::to_string(node->getReferenceCount()) + " actions" +
                       std::to_string(node->getNumberOfRunningActions()) +
                       (node->isScheduled("tick") ? " tick" : "") + (node->isRunning() ? " running" : "") +
                       ")[";
    for (const Node* child : node->getChildren()) {
        // A child in the list must point back to this parent. A half-finished addChild or
        // removeChild could break that link on one side only, and the marker makes it visible.
        text += (child->getParent() == node ? "" : "!wrong parent!") + describe(child) + " ";
    }
    return text + "]";
}

// The table is built on the first call, which comes from INSTANTIATE_TEST_SUITE_P while the
// program's static objects are being set up. A static inside the function is ready then, whatever
// the order of initialisation.
const std::vector<MisuseCase>& misuseCases() {
    static const std::vector<MisuseCase> cases = {
        {"AddingANodeThatHasAParent", [](Stage& s) { s.b->addChild(s.leaf); }, "already has a parent"},
        {"AddingANullChild", [](Stage& s) { s.a->addChild(nullptr, 4, 9); }, "null child"},
        {"AddingANodeToItself", [](Stage& s) { s.a->addChild(s.a); }, "one of its ancestors"},
        {"AddingAnAncestorAsAChild", [](Stage& s) { s.leaf->addChild(s.scene); }, "one of its ancestors"},
        {"RemovingANodeThatIsNotAChild", [](Stage& s) { s.b->removeChild(s.leaf); }, "not a child"},
        {"RemovingANullChild", [](Stage& s) { s.a->removeChild(nullptr); }, "null child"},
        {"ReorderingANodeThatIsNotAChild", [](Stage& s) { s.b->reorderChild(s.leaf, 7); }, "not a child"},
        {"RunningANullAction", [](Stage& s) { EXPECT_EQ(s.leaf->runAction(nullptr), nullptr); },
         "null action"},
        {"RunningAnActionThatIsAlreadyRunning", [](Stage& s) { s.b->runAction(s.moving); },
         "already running"},
        {"RunningAnActionTwiceOnItsTarget", [](Stage& s) { s.a->runAction(s.moving); }, "already running"},
        {"SequencingANullPart",
         [](Stage&) {
             // A list with a null part must still give an action. The wrappers around a single
             // action further down, such as Repeat, are expected to return null instead, having
             // nothing left to wrap.
             EXPECT_NE(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
         },
         "Sequence::create: null action"},
        {"SpawningANullPart",
         [](Stage&) {
             EXPECT_NE(Spawn::create({nullptr, DelayTime::create(1)}), nullptr);
         },
         "Spawn::create: null action"},
        {"RepeatingANullAction", [](Stage&) { EXPECT_EQ(Repeat::create(nullptr, 3), nullptr); },
         "null action"},
        {"RepeatingANullActionForever", [](Stage&) { EXPECT_EQ(RepeatForever::create(nullptr), nullptr); },
         "null action"},
        {"EasingANullAction", [](Stage&) { EXPECT_EQ(EaseSineOut::create(nullptr), nullptr); },
         "null action"},
        {"AddingAnActionWithoutTarget",
         [](Stage&) {
             // The cases are plain lambdas outside the fixture, so they reach the engine through
             // Director::getInstance() and not through the fixture's director().
             Director::getInstance()->getActionManager()->addAction(MoveBy::create(1, Vec2()), nullptr,
                                                                    false);
         },
         "null target"},
        {"SchedulingANullTarget",
         [](Stage&) {
             Director::getInstance()->getScheduler()->schedule([](float) {}, nullptr, "t", 0, 0, 0, false);
         },
         "null target"},
        {"SchedulingAnUpdateForANullTarget",
         [](Stage&) {
             Director::getInstance()->getScheduler()->scheduleUpdate(nullptr, 0, false, [](float) {});
         },
         "null target"},
        {"SchedulingAnEmptyCallback", [](Stage& s) { s.leaf->schedule({}, "empty", 0); }, "empty callback"},
        {"SchedulingOnANodeBeingDestroyed",
         [](Stage&) { (new DyingNode(DyingNode::LastWish::Schedule))->release(); }, "being destroyed"},
        {"SchedulingAnUpdateOnANodeBeingDestroyed",
         [](Stage&) { (new DyingNode(DyingNode::LastWish::ScheduleUpdate))->release(); }, "being destroyed"},
        {"RunningAnActionOnANodeBeingDestroyed",
         [](Stage&) { (new DyingNode(DyingNode::LastWish::RunAction))->release(); }, "being destroyed"},
        {"ReplacingTheSceneWithNull", [](Stage&) { Director::getInstance()->replaceScene(nullptr); },
         "null scene"},
        {"RegisteringANullTouchDelegate",
         [](Stage&) { Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(nullptr, 0, true); },
         "null delegate"},
        {"RegisteringATouchDelegateTwice",
         [](Stage& s) {
             // The priority differs from the 0 used in buildStage: a delegate counts as registered
             // whatever its priority. Were this accepted, the next snapshot would show two touches
             // for one tap.
             Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&s.probe, -5, true);
         },
         "already registered"},
        {"ReprioritisingAnUnregisteredTouchDelegate",
         [](Stage&) {
             // Lives only until the lambda returns, so the dispatcher must not keep its address.
             InputProbe stranger;
             Director::getInstance()->getTouchDispatcher()->setPriority(3, &stranger);
         },
         "not registered"},
        {"RegisteringANullKeypadDelegate",
         [](Stage&) { Director::getInstance()->getKeypadDispatcher()->addDelegate(nullptr); },
         "null delegate"},
        {"RegisteringAKeypadDelegateTwice",
         [](Stage& s) { Director::getInstance()->getKeypadDispatcher()->addDelegate(&s.probe); },
         "already registered"},
    };
    return cases;
}

}  // namespace

class MisuseTest : public EngineTest, public ::testing::WithParamInterface<MisuseCase> {
protected:
    void SetUp() override {
        // The sink captures the fixture, so TearDown has to take it away before the fixture is
        // destroyed.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The probe is a member of the fixture while the dispatchers belong to the director. It is
        // taken out of both before the base class tears down, so that neither is left with a
        // pointer to a destroyed receiver.
        director()->getTouchDispatcher()->removeDelegate(&stage.probe);
        director()->getKeypadDispatcher()->removeDelegate(&stage.probe);
        setLogSink(nullptr);
        EngineTest::TearDown();
    }

    void buildStage() {
        stage.scene = runScene();
        stage.a = Node::create();
        stage.b = Node::create();
        stage.leaf = Node::create();
        stage.a->addChild(stage.leaf, 0, 3);
        stage.scene->addChild(stage.a, 0, 1);
        stage.scene->addChild(stage.b, 1, 2);
        // Ten seconds is far longer than the few frames a test runs, so the action is still
        // running, and counted, in every snapshot.
        stage.moving = stage.a->runAction(MoveBy::create(10, Vec2(100, 0)));
        stage.a->schedule([](float) {}, "tick", 1);
        director()->getTouchDispatcher()->addTargetedDelegate(&stage.probe, 0, false);
        director()->getKeypadDispatcher()->addDelegate(&stage.probe);
        step(1);  // drains the pool: from here on only the tree holds the nodes
    }

    // The tree, the actions and timers on it, the scene shown, and how often one tap and one
    // back key reach the input receiver.
    std::string snapshot() {
        // The snapshot sends real input, which raises the probe's counters for good. Only the
        // increase since this point goes into the text, so earlier snapshots do not disturb later
        // ones; the untouched stage gives "touch1 back1".
        int touches = stage.probe.touches, backKeys = stage.probe.backKeys;
        director()->getTouchDispatcher()->tap(1, Vec2(10, 10));
        director()->getKeypadDispatcher()->dispatchBackKey();
        // Positions are not part of the text: node a keeps moving between two snapshots, and this
        // must not count as a change.
        return describe(stage.scene) +
               (director()->getRunningScene() == stage.scene ? " shown" : " replaced") +
               (director()->getNextScene() ? " next" : "") + " touch" +
               std::to_string(stage.probe.touches - touches) + " back" +
               std::to_string(stage.probe.backKeys - backKeys);
    }

    Stage stage;
    std::vector<std::string> logLines;
};

TEST_P(MisuseTest, IsRejectedWithOneLogLineAndLeavesTheTreeAsItWas) {
    buildStage();
    const std::string before = snapshot();
    // Building the stage and taking the first snapshot must log nothing, or the count of one line
    // below would not belong to the misuse.
    ASSERT_TRUE(logLines.empty());
    {
        // The scope ends right after the call, so a misuse caused by the later snapshots or frames
        // would still stop a debug build.
        MisuseTolerance tolerated;  // stops a debug build otherwise
        GetParam().misuse(stage);
    }
    EXPECT_EQ(snapshot(), before);
    step(2);  // the rejected call left nothing behind that fires later
    EXPECT_EQ(snapshot(), before);
    // Counted after the two extra frames and both snapshots, so a call that is refused once but
    // complains again later fails as well.
    ASSERT_EQ(logLines.size(), 1u);
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(logLines[0].rfind("misuse: ", 0), 0u) << logLines[0];
    EXPECT_NE(logLines[0].find(GetParam().logged), std::string::npos) << logLines[0];
}

// The lambda names each test after its case instead of a running number, so that a single case can
// be picked with a filter such as *AddingANullChild.
INSTANTIATE_TEST_SUITE_P(EngineEdges, MisuseTest, ::testing::ValuesIn(misuseCases()),
                         [](const ::testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

// The default build defines NDEBUG; a Debug build must stop at the first misuse.
TEST(MisuseCheckTest, AFailedCheckStopsOnlyABuildWithAssertions) {
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
#ifndef NDEBUG
    // The statement runs in a child process, and the pattern is matched against what that process
    // writes to stderr. The lines vector here stays empty, which is why this branch does not look
    // at it.
    EXPECT_DEATH(reportMisuse("probe"), "misuse: probe");
#else
    const bool holds = false;
    // The macro yields the result of its condition, so calling code can test it and return early
    // once the misuse is logged.
    EXPECT_FALSE(ENGINE_CHECK(holds, "probe"));
    EXPECT_EQ(lines, std::vector<std::string>{"misuse: probe"});
#endif
    // The sink refers to the local vector and must be gone before the function returns.
    setLogSink(nullptr);
}

TEST(MisuseToleranceTest, NestsAndEndsWithItsScope) {
    EXPECT_FALSE(isMisuseTolerated());
    {
        MisuseTolerance outer;
        {
            MisuseTolerance inner;
            EXPECT_TRUE(isMisuseTolerated());
        }
        // The end of the inner scope must not switch tolerance off for the outer one. A plain flag
        // cleared by the destructor would fail here; a count or a saved previous value passes.
        EXPECT_TRUE(isMisuseTolerated());
    }
    EXPECT_FALSE(isMisuseTolerated());
}

// Nodes kept alive by their owner past Director::destroyInstance(), then let go.
struct LateNodeCase {
    // Used as the test's name, under the same limits as in MisuseCase.
    const char* name;
    // Builds the node while the director lives, returns the reference the test will drop later.
    std::function<Node*(Scene* scene)> build;
};

void PrintTo(const LateNodeCase& late, std::ostream* out) {
    *out << late.name;
}

class LateNodeTest : public EngineTest, public ::testing::WithParamInterface<LateNodeCase> {};

// Each case hands over a node with one reference that belongs to the test. The director is
// destroyed first and the node afterwards, the reverse of the usual order.
TEST_P(LateNodeTest, DestroyedAfterTheDirectorsTeardownBuildsNoNewDirector) {
    Scene* scene = runScene();
    Node* late = GetParam().build(scene);
    // Drains the pool, so that a created node loses its creation reference and the release below
    // is the one that destroys it.
    step(1);
    Director::destroyInstance();
    ASSERT_EQ(Director::getExistingInstance(), nullptr);
    // Node's destructor has timers and actions to clear, but their owner is gone. Reaching for it
    // through a getter that builds the director on demand would leave a fresh one behind, which
    // the next line would find.
    late->release();
    EXPECT_EQ(Director::getExistingInstance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LateNodeTest,
    ::testing::Values(LateNodeCase{"NodeWithTimerAndAction",
                                   [](Scene*) {
                                       Node* node = Node::create();
                                       // Without this reference the node would die when the frame
                                       // in the test drains the pool, while the director still
                                       // lives.
                                       node->retain();
                                       node->schedule([](float) {}, "tick", 1);
                                       node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
                                       return node;
                                   }},
                      LateNodeCase{"LayerThatTookInputOnTheStage",
                                   [](Scene* scene) {
                                       Layer* layer = Layer::create();
                                       layer->setTouchEnabled(true);
                                       layer->setKeypadEnabled(true);
                                       // The layer stays on the stage with touch and keys enabled,
                                       // so it is the director's teardown that takes it off, and
                                       // the test's reference that keeps it alive beyond that.
                                       scene->addChild(layer);
                                       layer->retain();
                                       return static_cast<Node*>(layer);
                                   }},
                      // The parent's destruction releases the child; a subclass that removes its children
                      // first would clean them up, which stops their actions and timers.
                      LateNodeCase{"ParentThatRemovesItsChildrenWhenItGoes",
                                   [](Scene*) {
                                       struct TidyParent : Node {
                                           ~TidyParent() override { removeAllChildren(); }
                                       };
                                       // Made with new and not put in the pool, so the reference
                                       // it is born with is the one the test releases. The other
                                       // two cases need a retain for this.
                                       Node* parent = new TidyParent();
                                       Node* child = Node::create();
                                       child->runAction(FadeOut::create(5));
                                       child->schedule([](float) {}, "tick", 1);
                                       // After the pool is drained the parent alone keeps the
                                       // child, so both are destroyed by the single release in the
                                       // test.
                                       parent->addChild(child);
                                       return parent;
                                   }}),
    [](const ::testing::TestParamInfo<LateNodeCase>& info) { return info.param.name; });
