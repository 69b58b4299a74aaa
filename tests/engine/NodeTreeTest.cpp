/*
 * Tests how nodes behave as a tree: the order and lookup of children, who keeps whom alive, what
 * removal does to actions and timers, the stage callbacks, and how transforms, opacity and colour
 * pass from parent to child. Created nodes are held by a pool until a frame drains it; after that
 * a node lives only while its parent or an explicit retain holds it. Many tests therefore depend
 * on the exact place of step, retain and release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records its life on the stage.
class ProbeNode : public Node {
public:
    // Supplies the static create() used below. The journal is set only afterwards, so the
    // callbacks have to cope with a null one.
    ENGINE_CREATE_FUNC(ProbeNode)
    std::vector<std::string>* journal = nullptr;
    std::string label;

    // The base call comes first and enters the children before it returns, so a child's line is
    // written before its parent's. Noting the label before the base call would reverse the order.
    void onEnter() override {
        Node::onEnter();
        if (journal)
            journal->push_back(label + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        if (journal)
            journal->push_back(label + ":finished");
    }
    void onExit() override {
        Node::onExit();
        if (journal)
            journal->push_back(label + ":exit");
    }
};

// Lists the tags in the order in which the parent keeps its children, so one comparison checks the
// whole order.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren())
        tags.push_back(child->getTag());
    return tags;
}

}  // namespace

using NodeTreeTest = EngineTest;

TEST_F(NodeTreeTest, ChildrenAreOrderedByZOrderThenByArrival) {
    Node* parent = Node::create();
    struct Entry {
        int z;
        int tag;
    };
    for (Entry e : {Entry{2, 1}, Entry{-1, 2}, Entry{0, 3}, Entry{2, 4}, Entry{0, 5}, Entry{-1, 6}}) {
        parent->addChild(Node::create(), e.z, e.tag);
    }
    // Tags 2 and 6 share z -1, tags 3 and 5 share z 0, and tags 1 and 4 share z 2; within each
    // pair the one added first stays first.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 6, 3, 5, 1, 4}));

    // Reordering moves a node behind the others of its new z-order.
    parent->reorderChild(parent->getChildByTag(3), 2);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 6, 5, 1, 4, 3}));
    // Setting the z-order on the child itself must re-sort the parent's list just as reorderChild
    // does: tag 6 goes from second place to last.
    parent->getChildByTag(6)->setZOrder(5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 4, 3, 6}));
}

TEST_F(NodeTreeTest, TagLookupFindsTheFirstChildInDrawingOrderAndIgnoresGrandchildren) {
    Node* parent = Node::create();
    Node* back = Node::create();
    Node* front = Node::create();
    // Added first but with the higher z-order, so a lookup that went by arrival would wrongly find
    // this one.
    parent->addChild(front, 5, 7);
    parent->addChild(back, 1, 7);
    Node* grandchild = Node::create();
    back->addChild(grandchild, 0, 99);
    EXPECT_EQ(parent->getChildByTag(7), back);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);
    // Removes only the first match, which leaves the other child with the same tag to be found
    // next.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), front);
}

TEST_F(NodeTreeTest, AParentOwnsItsChildren) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    step(1);  // drains the pool: only the parent keeps the child
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // The parent holds the only reference, so without this one removeChild would destroy the child
    // and the checks after it would read freed memory.
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
}

TEST_F(NodeTreeTest, RemovalWithCleanupStopsActionsAndTimersOfTheSubtree) {
    Scene* scene = runScene();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    scene->addChild(child);
    int fired = 0;
    // An interval of 0 fires on every frame, so the counter equals the number of frames the timer
    // was live.
    grandchild->schedule([&](float) { ++fired; }, "tick", 0);
    grandchild->runAction(MoveBy::create(1, Vec2(100, 0)));
    step(2);
    ASSERT_EQ(fired, 2);
    // Keeps the subtree alive after its removal, so that the grandchild can still be asked about
    // its actions and timers.
    child->retain();
    child->removeFromParent();
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(grandchild->isScheduled("tick"));
    float x = grandchild->getPositionX();
    step(5);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(grandchild->getPositionX(), x);
    child->release();
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupPausesAndReaddingResumes) {
    Scene* scene = runScene();
    Node* child = Node::create();
    scene->addChild(child);
    int fired = 0;
    child->schedule([&](float) { ++fired; }, "tick", 0);
    step(1);
    child->retain();
    // Passing false keeps the timer but pauses it while the node is off the stage.
    child->removeFromParentAndCleanup(false);
    step(3);
    EXPECT_EQ(fired, 1);
    scene->addChild(child);
    // Safe only after the scene has taken the child back, since this was the reference that
    // carried it in between.
    child->release();
    step(2);
    // One call before the removal and two after the return: the three frames in between are not
    // made up for.
    EXPECT_EQ(fired, 3);
}

TEST_F(NodeTreeTest, DestroyingAScheduledNodeStopsItsTimers) {
    Scene* scene = runScene();
    Node* child = Node::create();
    scene->addChild(child);
    int fired = 0;
    child->schedule([&](float) { ++fired; }, "tick", 0);
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    // The scene lets go of the child, but the pool still holds it, so it is destroyed when the
    // frames below drain the pool.
    scene->removeChild(child, false);  // no clean-up: the destructor must do it
    step(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTreeTest, StageCallbacksRunParentFirstOnEnterAndOnExit) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    ProbeNode* parent = ProbeNode::create();
    parent->journal = &journal;
    parent->label = "parent";
    ProbeNode* child = ProbeNode::create();
    child->journal = &journal;
    child->label = "child";
    parent->addChild(child);
    EXPECT_TRUE(journal.empty());  // not on the stage yet
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    // The parent's override is entered first, yet its line comes last, because each override
    // writes only after its base call has gone through the children. That holds for all three
    // callbacks.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:enter", "parent:enter", "child:finished",
                                                 "parent:finished", "child:exit", "parent:exit"}));
}

TEST_F(NodeTreeTest, TransformsConvertBetweenSpaces) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    // The child's centre (its anchor) sits at its position in the parent.
    Vec2 centre = child->convertToWorldSpace(Vec2(20, 10));
    // The parent scales by 2 and then moves: 100 + 2 * 10 = 120 and 200 + 2 * 10 = 220.
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 220, 1e-3);
    // Clockwise: the child's right edge points down in the world.
    Vec2 right = child->convertToWorldSpace(Vec2(40, 10));
    // The right edge lies 20 units from the centre. Turned clockwise by 90 degrees that offset
    // becomes (0, -20), and doubled by the parent (0, -40), so y is 220 - 40 = 180.
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 180, 1e-3);
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    // This variant measures from the anchor instead of the bottom-left corner, so the centre comes
    // out as zero.
    Vec2 ar = child->convertToNodeSpaceAR(centre);
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);

    // The box is in the parent's space, so the parent's scale plays no part. Turned by 90 degrees,
    // the 40 x 20 child takes 20 x 40 around (10, 10).
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 20, 1e-3);
    EXPECT_NEAR(box.getMinY(), -10, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 30, 1e-3);
}

TEST_F(NodeTreeTest, IgnoringTheAnchorPlacesTheBottomLeftCornerAtThePosition) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor in force the corner would lie half the size away, at (-40, -5).
    node->setIgnoreAnchorPointForPosition(true);
    node->setPosition(10, 20);
    Vec2 corner = node->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(corner.x, 10, 1e-4);
    EXPECT_NEAR(corner.y, 20, 1e-4);
}

TEST_F(NodeTreeTest, OpacityAndTintCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(Color3B(255, 0, 255));
    child->setColor(Color3B(255, 255, 0));
    // The two values multiply as fractions of 255: 128 * 128 / 255 is 64.25, kept as 64. The
    // colour does the same for each channel, so only red, full in both, remains.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(NodeTreeTest, FailedInitialisationGivesNull) {
    struct Failing : Node {
        bool init() override { return false; }
    };
    auto* raw = new Failing();
    // The helper takes the object together with the result of init and must give null when that is
    // false, so a caller has just one pointer to test.
    EXPECT_EQ(autoreleased(raw, raw->init()), nullptr);
}
