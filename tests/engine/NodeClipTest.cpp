/*
 * Draws small scenes into a recording renderer and checks which clip rectangle was in force for
 * each draw call, and that point tests agree with what is drawn. A clip is set in its node's own
 * space, turned into a world-space box, and cut by the clips of its ancestors. The fixture lends
 * its renderer to the director; frame() runs one frame and hands back the recorded draws, in
 * drawing order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Panel.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Compares with a tolerance, because scaled and rotated corners carry float rounding.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), 0.01) << what;
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), 0.01) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01) << what;
}

// The position is in the parent's space, while the clip is in the node's own space and so follows
// its position, scale and rotation.
Node* clipNode(Vec2 position, Rect clip) {
    Node* node = Node::create();
    node->setPosition(position);
    node->setClipRect(clip);
    return node;
}

LayerColor* square(float x, float y, float side) {
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), side, side);
    layer->setPosition(x, y);
    return layer;
}

}  // namespace

// The headless renderer keeps, per draw call, the clip in force: what the screens clip can be
// checked without a window.
class NodeClipTest : public EngineTest {
protected:
    void SetUp() override {
        renderer.setRecording(true);
        director()->setRenderer(&renderer);
        scene = runScene();
    }
    void TearDown() override {
        // The renderer is a member of the fixture, so the director has to let go of it before the
        // fixture is destroyed.
        director()->setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // The result is a reference to the renderer's own record, not a copy. Finish with it before
    // running another frame.
    const std::vector<NullRenderer::DrawRecord>& frame() {
        step(1);
        return renderer.recordedDraws();
    }

    NullRenderer renderer;
    Scene* scene = nullptr;
};

TEST_F(NodeClipTest, ClipsAreInWorldSpaceNestAndEndWithTheirNode) {
    // The outer node is scaled by 2: its clip (0, 0)-(50, 50) covers world (100, 100)-(200, 200).
    // The inner clip (world (150, 150)-(250, 250)) is cut by it to (150, 150)-(200, 200).
    Node* outer = clipNode(Vec2(100, 100), Rect(0, 0, 50, 50));
    outer->setScale(2);
    // Its origin lands at 100 + 2 * 25 = 150 in the world, and its 50-unit sides become 100, since
    // the outer scale applies to both position and clip.
    Node* inner = clipNode(Vec2(25, 25), Rect(0, 0, 50, 50));
    inner->addChild(square(0, 0, 10));
    outer->addChild(inner);
    outer->addChild(square(0, 0, 10));  // after the inner node: the outer clip again
    scene->addChild(outer);
    scene->addChild(square(0, 0, 10));  // after the outer node: no clip
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 3u);
    ASSERT_TRUE(draws[0].clipped);
    expectRect(draws[0].clip, Rect(150, 150, 50, 50), "nested clips intersect");
    ASSERT_TRUE(draws[1].clipped);
    expectRect(draws[1].clip, Rect(100, 100, 100, 100), "the outer clip after the inner node");
    EXPECT_FALSE(draws[2].clipped) << "no clip after the clip node";
    // Two clip nodes give two pushes, and no clip is left at the end of the frame, so every push
    // had its pop.
    EXPECT_EQ(renderer.clipsPushed(), 2u);
    EXPECT_FALSE(renderer.hasClip());
}

TEST_F(NodeClipTest, ATurnedClipNodeClipsToTheBoundingBoxOfItsRectangle) {
    // A 100 x 100 clip turned 45 degrees about its corner at (300, 300).
    Node* turned = clipNode(Vec2(300, 300), Rect(0, 0, 100, 100));
    turned->setRotation(45);
    turned->addChild(square(0, 0, 10));
    scene->addChild(turned);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    // Half the diagonal of the square, about 70.7. Turned clockwise about (300, 300), the corners
    // go to (370.7, 229.3), (441.4, 300) and (370.7, 370.7), so the box starts at y = 300 - half
    // and measures 2 * half each way.
    const float half = 100 * std::sqrt(2.0f) / 2;
    expectRect(draws[0].clip, Rect(300, 300 - half, 2 * half, 2 * half), "bounding box");
    expectRect(turned->getClipRectInWorld(), draws[0].clip, "the same as drawn");
    // Touches follow what is drawn: the box's corner outside the turned square still counts.
    EXPECT_TRUE(turned->isPointInsideClips(Vec2(300 + 2 * half - 2, 300 + half - 2)));
    EXPECT_FALSE(turned->isPointInsideClips(Vec2(300 + 2 * half + 2, 300)));
}

TEST_F(NodeClipTest, ASubtreeClippedAwayIsNotDrawn) {
    Node* outer = clipNode(Vec2(0, 0), Rect(0, 0, 100, 100));
    // Shares no point with the outer clip, which ends at 100, so the intersection is empty and the
    // square inside must not reach the renderer at all.
    Node* disjoint = clipNode(Vec2(0, 0), Rect(200, 200, 50, 50));
    disjoint->addChild(square(0, 0, 10));
    outer->addChild(disjoint);
    Node* flat = clipNode(Vec2(0, 0), Rect(0, 0, 100, 0));  // a clip of no height
    flat->addChild(square(0, 0, 10));
    scene->addChild(outer);
    scene->addChild(flat);
    EXPECT_TRUE(frame().empty());
    // Taking the clip away shows the subtree again.
    flat->removeClipRect();
    // Only the square under the flat node comes back; the disjoint one is still clipped away.
    EXPECT_EQ(frame().size(), 1u);
}

TEST_F(NodeClipTest, PointsOutsideAnyClippingAncestorAreOutside) {
    Node* outer = clipNode(Vec2(100, 100), Rect(0, 0, 200, 200));
    // Cut by the outer clip, which ends at x = 300, the part of the inner one that counts is (200,
    // 100)-(300, 150). That is why (350, 120) is outside although the inner clip contains it.
    Node* inner = clipNode(Vec2(100, 0), Rect(0, 0, 200, 50));  // world (200, 100)-(400, 150)
    Panel* widget = Panel::create();
    widget->setContentSize(Size(400, 400));  // reaches far past both clips
    inner->addChild(widget);
    outer->addChild(inner);
    scene->addChild(outer);
    const struct {
        Vec2 point;
        bool inside;
        const char* what;
    } kCases[] = {
        {{250, 120}, true, "inside both"},
        {{150, 120}, false, "inside the outer clip only"},
        {{350, 120}, false, "inside the inner clip only"},
        {{250, 250}, false, "inside the outer clip, above the inner"},
        {{500, 500}, false, "outside both"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(widget->isPointInsideClips(c.point), c.inside) << c.what;
        // A widget must not take a touch where it is clipped away, so for these points the hit
        // test has to give the same answer as the clips.
        EXPECT_EQ(widget->hitTest(c.point), c.inside) << c.what << " (widget)";
    }
}

TEST_F(NodeClipTest, AClipWithoutASizeAndAnUnbalancedPopAreRejected) {
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    Node* node = clipNode(Vec2(0, 0), Rect(0, 0, 100, 100));
    scene->addChild(node);
    {
        MisuseTolerance tolerated;
        node->setClipRect(Rect(0, 0, -5, 100));
        // NaN compares false with everything, so a check written as "width < 0" would let it
        // through. The test needs a check that demands a valid size.
        node->setClipRect(Rect(0, 0, std::numeric_limits<float>::quiet_NaN(), 100));
        // Nothing has been pushed outside a frame, so this pop has no partner and must leave the
        // renderer without a clip.
        renderer.popClip();
    }
    setLogSink(nullptr);
    // One line for each of the three refused calls.
    EXPECT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("misuse: ", 0), 0u) << line;
    EXPECT_EQ(node->getClipRect(), Rect(0, 0, 100, 100)) << "the clip stays as it was";
    EXPECT_FALSE(renderer.hasClip());
}
