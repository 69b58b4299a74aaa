/*
 * Builds a small two-bone armature from JSON text and checks how a bone's display slots behave:
 * swapping a picture for another node, adding, hiding and refusing displays, and drawing through
 * the scene tree. The fixture prepares the armature anew for each test, and the tests work mostly
 * through its "num" bone. Slots are filled with addDisplay and chosen with changeDisplayWithIndex
 * or by a playing movement, and the results are read back as parents, sizes and draw calls.
 */
#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using armaturetest::ArmatureTest;

namespace {

// At frameRate 8 the 4-frame movement lasts half a second. Its key at frame 0 selects display 0 of
// "num", which is what brings a hidden display back when the movement is played. Slot 1 is
// deliberately empty.
const char* kCombo = R"({"frameRate": 8,
  "pictures": {"frame": {"path": "frame.png"}, "text": {"path": "text.png"}},
  "armatures": [{"name": "vfx_combo",
    "bones": [
      {"name": "back", "displays": [{"picture": "frame"}]},
      {"name": "num", "z": -1, "displays": [{"picture": "text", "x": 3, "y": 4}, {"empty": true}]}],
    "movements": [
      {"name": "vfx_combo_show", "duration": 4, "tracks": [
        {"bone": "num", "keys": [{"frame": 0, "display": 0, "scaleX": 0.5}, {"frame": 4, "scaleX": 1}]}]}]}]})";

// Any node with a size stands in for the game's atlas label.
Node* makeLabel(float width, float height) {
    Node* label = Node::create();
    label->setContentSize(Size(width, height));
    return label;
}

}  // namespace

class BoneTest : public ArmatureTest {
protected:
    // The 40x20 picture must be in the cache for the bone to report that size. If registration
    // fails, the fatal assertion leaves both pointers null and gtest skips the test body.
    void SetUp() override {
        ArmatureTest::SetUp();
        addPicture("frame.png", 100, 60);
        addPicture("text.png", 40, 20);
        ASSERT_TRUE(registerText(kCombo));
        combo = Armature::create("vfx_combo");
        num = combo->getBone("num");
    }
    Armature* combo = nullptr;
    Bone* num = nullptr;
};

TEST_F(BoneTest, AnyNodeCanReplaceABonesPicture) {
    EXPECT_EQ(num->getContentSize(), Size(40, 20));
    Node* picture = num->getDisplayRenderNode();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(3, 4)) << "the display's offset in the bone";

    // The combo label: placed at half the bone's size, turned, made display 0.
    Node* label = makeLabel(80, 40);
    label->setPosition(num->getContentSize().width / 2, num->getContentSize().height / 2);
    label->setRotation(90);
    // Slot 0 is already showing, so the node is swapped under an unchanged index: the old picture
    // loses its parent and the label gains the bone.
    num->addDisplay(label, 0);
    num->changeDisplayWithIndex(0, true);
    EXPECT_EQ(num->getDisplayRenderNode(), label);
    EXPECT_EQ(label->getParent(), num);
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_EQ(num->getContentSize(), Size(80, 40));
    // (20, 10) is half of the old 40x20 size. Neither the slot's (3, 4) offset nor the new 80x40
    // size alters it.
    EXPECT_EQ(label->getPosition(), Vec2(20, 10)) << "the node keeps its own placement";
    EXPECT_EQ(label->getRotation(), 90);

    // Movements that show display 0 now show the label, and its size follows its changes.
    combo->getAnimation()->play("vfx_combo_show");
    num->changeDisplayWithIndex(1);
    EXPECT_EQ(num->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(num->getContentSize(), Size());
    combo->getAnimation()->play("vfx_combo_show");
    EXPECT_EQ(num->getDisplayRenderNode(), label);
    label->setContentSize(Size(120, 40));
    // At 8 frames a second, 0.125 s advances the movement by one frame.
    combo->update(0.125f);
    combo->poseBones();
    EXPECT_EQ(num->getContentSize(), Size(120, 40));
}

TEST_F(BoneTest, DisplaySlotsCanBeAddedShownAndHidden) {
    EXPECT_EQ(num->getDisplayCount(), 2u);
    Node* extra = makeLabel(10, 10);
    // Two slots exist at first, so index -1 appends slot 2 and index 7 appends slot 3, not slot 7.
    // The null node adds nothing.
    num->addDisplay(extra, -1);  // outside the slots: appended
    num->addDisplay(makeLabel(1, 1), 7);
    num->addDisplay(nullptr, 0);
    EXPECT_EQ(num->getDisplayCount(), 4u);
    EXPECT_EQ(num->getDisplay(2), extra);
    EXPECT_EQ(extra->getParent(), nullptr) << "not shown until chosen";

    num->changeDisplayWithIndex(2);
    EXPECT_EQ(num->getDisplayRenderNode(), extra);
    // Indexes 9 and -2 are ignored and slot 2 stays chosen, while -1 is the valid way to show
    // nothing.
    num->changeDisplayWithIndex(9);  // no such slot
    num->changeDisplayWithIndex(-2);
    EXPECT_EQ(num->getDisplayIndex(), 2);
    num->changeDisplayWithIndex(-1);
    EXPECT_EQ(num->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(num->getChildrenCount(), 0u);
    EXPECT_EQ(num->getContentSize(), Size());

    // Nothing can be put inside itself.
    num->addDisplay(num, 0);
    num->addDisplay(combo, 0);
    EXPECT_EQ(num->getDisplayCount(), 4u);
    EXPECT_EQ(countLogLines("cannot be a display of its own descendant"), 2u);

    // A node that has a parent elsewhere moves into the bone.
    Node* elsewhere = Node::create();
    Node* moved = makeLabel(5, 6);
    elsewhere->addChild(moved);
    // The node leaves its old parent as soon as it is added, but joins the bone only when its slot
    // is chosen.
    num->addDisplay(moved, 1);
    EXPECT_EQ(moved->getParent(), nullptr);
    num->changeDisplayWithIndex(1);
    EXPECT_EQ(moved->getParent(), num);
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);
}

TEST_F(BoneTest, BonesDrawThroughTheNodeTreeInTheirZOrder) {
    // "num" has z -1, so it comes first among the armature's children although listed second.
    ASSERT_EQ(combo->getChildren().size(), 2u);
    EXPECT_EQ(combo->getChildren()[0], num);
    EXPECT_EQ(num->getParentBone(), nullptr);
    EXPECT_EQ(num->getArmature(), combo);

    NullRenderer renderer;
    director()->setRenderer(&renderer);
    Scene* scene = Scene::create();
    scene->addChild(combo);
    runScene(scene);
    EXPECT_EQ(renderer.drawCalls(), 2u);
    num->changeDisplayWithIndex(-1);
    step(1);
    EXPECT_EQ(renderer.drawCalls(), 1u);
    combo->setOpacity(0);  // the armature's opacity reaches its bones' pictures
    step(1);
    EXPECT_EQ(renderer.drawCalls(), 0u);
    // The renderer is a local variable, so the director must let go of it before the test returns.
    director()->setRenderer(nullptr);
}
