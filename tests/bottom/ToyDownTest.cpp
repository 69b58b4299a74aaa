/*
 * Tests the bumper of the bottom field in three stages: the points formula alone, one fuzzball's
 * body and movements, and a falling bubble that really strikes it. Apart from the points table,
 * the tests run on FieldTest's board, whose FieldHud records scores and cues in the order they
 * arrive. Fuzzballs come either straight from ToyDown::create or from the field's addMaoQiuBall,
 * which picks an empty slot at random. So a test either searches the slots for the new fuzzball or
 * seeds the random source to force a slot. Frames must be run between actions, because the
 * one-shot movements end only as time passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <box2d/box2d.h>

#include "bottom/BottomFieldTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::seedWhere;

// The combo picks one of two rate rows, the level picks the rate in it, and the hit count
// multiplies the rate. Level 3 at combo 5 on hit 4 gives 100 * 4 = 400, doubled to 800. The rows
// sit on both sides of each limit: combo 4 and 5, hit 3 and 4.
TEST(ToyDownPointsTest, HitPointsByLevelComboAndHitCount) {
    struct Case {
        int level;
        int combo;
        int hit;
        int points;
    };
    const Case kCases[] = {
        // below combo 5: 10 / 25 / 50 times the hit count
        {1, 0, 1, 10},
        {2, 2, 2, 50},
        {3, 2, 3, 150},
        {3, 4, 1, 50},
        // from combo 5: 25 / 50 / 100
        {1, 5, 1, 25},
        {2, 5, 1, 50},
        {3, 9, 2, 200},
        // doubled from the fourth hit of the same bubble
        {1, 0, 3, 30},
        {1, 0, 4, 80},
        {2, 0, 5, 250},
        {3, 5, 4, 800},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ToyDown::hitPoints(c.level, c.combo, c.hit), c.points)
            << "level " << c.level << ", combo " << c.combo << ", hit " << c.hit;
    }
}

TEST_F(FieldTest, AFuzzballIsABlueBumperWithItsHolderBodyAndAppearance) {
    // Slot 4 lies inside the valid range 0 to 5; the two calls below try the first number past
    // each end and must get null.
    engine::RefPtr<ToyDown> fuzzball(ToyDown::create(4, board_));
    ASSERT_TRUE(fuzzball);
    EXPECT_EQ(ToyDown::create(6, board_), nullptr);
    EXPECT_EQ(ToyDown::create(-1, board_), nullptr);

    EXPECT_EQ(fuzzball->getlevel(), 1);
    engine::Sprite* holder = fuzzball->getHolder();
    EXPECT_EQ(holder->getTag(), 75682);
    EXPECT_EQ(holder->getParent(), fuzzball.get());
    EXPECT_EQ(fuzzball->getArmature()->getParent(), holder);
    EXPECT_EQ(fuzzball->getArmature()->getTag(), 1);
    EXPECT_EQ(fuzzball->getArmature()->getZOrder(), 2);
    EXPECT_EQ(fuzzball->getArmature()->getName(), "vfx_maoqiu_lan");

    b2Body* body = fuzzball->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    // The body carries the holder, not the fuzzball itself; addFuzzballScore takes that same
    // holder node to find which fuzzball was hit.
    EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(holder));
    // Box2D works in metres at 32 pixels each, so slot 4 at pixel (560, 520) stands at (17.5,
    // 16.25).
    EXPECT_FLOAT_EQ(body->GetPosition().x, 560.0f / 32);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 520.0f / 32);
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.375f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.8f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.2f);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0004);
    // 0xFFFD has every bit set but 0x0002, so fixtures of that one category pass through. Group
    // index 0 leaves the decision to these category and mask bits.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFD);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
}

// The steps act on one fuzzball in turn, so each starts from the level the step before it left: 1,
// 2, 3, 3, 3. Reordering them changes the expected values.
TEST_F(FieldTest, EveryOneShotMovementReturnsToTheIdleLoopOfTheCurrentLevel) {
    srand48(1);
    field_->addMaoQiuBall();
    ToyDown* fuzzball = nullptr;
    for (int slot = 0; slot < 6 && !fuzzball; ++slot) {
        fuzzball = field_->getSlot(slot);
    }
    ASSERT_NE(fuzzball, nullptr);
    struct Step {
        std::function<void()> act;
        int level;
        const char* armature;
        const char* movement;
        const char* idle;
    };
    // The first step does nothing because addMaoQiuBall has already started the appearance. The
    // last one shows that changeToHong replays its movement on a fuzzball that is already red,
    // while addLevel at red starts nothing.
    const Step kSteps[] = {
        {[] {}, 1, "vfx_maoqiu_lan", "vfx_maoqiu_lan_Add", "vfx_maoqiu_lan_Static"},
        {[fuzzball] { fuzzball->addLevel(); }, 2, "vfx_maoqiu_huang", "vfx_maoqiu_huang_Add",
         "vfx_maoqiu_huang_Static"},
        {[fuzzball] { fuzzball->changeToHong(); }, 3, "vfx_maoqiu_hong", "vfx_maoqiu_hong_Add02",
         "vfx_maoqiu_hong_Static"},
        {[fuzzball] { fuzzball->addLevel(); }, 3, "vfx_maoqiu_hong", "vfx_maoqiu_hong_Static",
         "vfx_maoqiu_hong_Static"},  // red stays red and keeps idling
        {[fuzzball] { fuzzball->changeToHong(); }, 3, "vfx_maoqiu_hong", "vfx_maoqiu_hong_Add02",
         "vfx_maoqiu_hong_Static"},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.movement);
        step.act();
        EXPECT_EQ(fuzzball->getlevel(), step.level);
        EXPECT_EQ(fuzzball->getArmature()->getName(), step.armature);
        EXPECT_EQ(movementOf(fuzzball), step.movement);
        EXPECT_EQ(fuzzball->getArmature()->getParent(), fuzzball->getHolder());
        EXPECT_EQ(fuzzball->getHolder()->getChildren().size(), 1u);  // the old armature is gone
        // Ten frames outlast a one-shot movement of 6, so the idle loop must have taken over by
        // now.
        frames(10);
        EXPECT_EQ(movementOf(fuzzball), step.idle);
    }
}

TEST_F(FieldTest, AHitCountsOnTheBubbleAndScoresAtTheFuzzballWithItsCue) {
    srand48(2);
    field_->addMaoQiuBall();
    ToyDown* fuzzball = nullptr;
    for (int slot = 0; slot < 6 && !fuzzball; ++slot) {
        fuzzball = field_->getSlot(slot);
    }
    ASSERT_NE(fuzzball, nullptr);
    Shoot* bubble = placeBubble("red", 3, 3);
    frames(10);  // the appearance is over
    // Hits on a blue, a yellow and a red fuzzball (the same one, grown) at combo count 0.
    const int expected[] = {10, 50, 150, 400};
    // The same bubble hits four times and its own count supplies the factor: 10 * 1, 25 * 2, 50 *
    // 3, then 50 * 4 doubled to 400. The fuzzball grows before the second and third hits and is
    // red for the last two.
    for (int hit = 0; hit < 4; ++hit) {
        if (hit == 1) {
            fuzzball->addLevel();
        } else if (hit == 2) {
            fuzzball->addLevel();
        }
        // Emptied for each hit so that the comparison below pins both the calls and their order.
        // The scores are left to pile up, hence back().
        fieldHud_.calls.clear();
        field_->addFuzzballScore(fuzzball->getHolder(), bubble);
        EXPECT_EQ(bubble->getNum(), hit + 1);
        EXPECT_EQ(fieldHud_.bigScores.back(), expected[hit]);
        EXPECT_EQ(fieldHud_.bigScorePositions.back(), fuzzball->getHolder()->getPosition());
        EXPECT_EQ(fieldHud_.calls, (std::vector<std::string>{"addBigScore", "musicCollideMao"}));
        EXPECT_EQ(movementOf(fuzzball), std::string(ToyDown::armatureName(fuzzball->getlevel())) + "_Hit");
        frames(10);
    }
    // A node that is not a fuzzball's holder scores nothing.
    fieldHud_.calls.clear();
    field_->addFuzzballScore(bubble->getSprite(), bubble);
    field_->addFuzzballScore(nullptr, bubble);
    EXPECT_TRUE(fieldHud_.calls.empty());
}

// A falling bubble dropped straight onto slot 2's fuzzball: how far it is pushed sideways and
// whether it came back up, over the first second.
struct Drop {
    // Largest distance in pixels from the starting x, to either side.
    float sideways = 0;
    bool bounced = false;
};

class FuzzballDropTest : public FieldTest {
protected:
    // Starts the bubble at rest 120 pixels above `at` and 3 pixels to the right of its centre, so
    // that a contact also pushes it sideways. It must be off its joint before it is moved, or the
    // joint would go on acting on it during the fall.
    Drop dropOnto(const engine::Vec2& at) {
        Shoot* bubble =
            Shoot::create(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("red"), board_);
        bubble->initBody(board_->getWorld(), board_->getAnchorBody(), RowCol(0, 0), true, 2);
        board_->getBubbleContainer()->addChild(bubble, ExhibitionMapLayer::kContainerZ);
        bubble->removeJoint();
        bubble->GetBody()->SetTransform(b2Vec2((at.x + 3) / 32, (at.y + 120) / 32), 0);
        bubble->GetBody()->SetLinearVelocity(b2Vec2(0, 0));
        bubble->fallBubble2();  // the fall without random pushes
        Drop drop;
        float lowest = bubble->GetBody()->GetPosition().y;
        for (int i = 0; i < 60 && bubble->GetBody(); ++i) {
            frame();
            const b2Vec2 p = bubble->GetBody()->GetPosition();
            drop.sideways = std::max(drop.sideways, std::abs(p.x * 32 - (at.x + 3)));
            // `lowest` still holds the minimum of the earlier frames here. A rise of more than
            // 0.05 m (1.6 pixels) counts, as from 17.00 to 17.06, but only above the fuzzball's
            // centre, so a bounce off something further down is not taken for one.
            drop.bounced = drop.bounced || (lowest < p.y - 0.05f && p.y * 32 > at.y);
            lowest = std::min(lowest, p.y);
            if (p.y * 32 < at.y - 60) {
                break;  // well past the fuzzball
            }
        }
        bubble->removeBubble2();
        return drop;
    }
};

TEST_F(FuzzballDropTest, ARemovedFuzzballNoLongerDeflectsBubbles) {
    // With all six slots empty the draw times 6, cut to a whole number, picks the slot; a draw of
    // 0.40 gives 2.4 and so slot 2. seedWhere seeds again before it returns, so addMaoQiuBall gets
    // that very draw.
    seedWhere(1, [](const std::vector<double>& u) { return static_cast<int>(u[0] * 6) == 2; });
    field_->addMaoQiuBall();
    ToyDown* fuzzball = field_->getSlot(2);
    ASSERT_NE(fuzzball, nullptr);
    // Keeps the fuzzball alive for the checks at the end, whatever the field does with it
    // meanwhile.
    engine::RefPtr<ToyDown> held(fuzzball);
    const engine::Vec2 at = ToyDown::slotPosition(2);

    // The control run: without a deflection here, the straight fall after the removal would prove
    // nothing.
    const Drop standing = dropOnto(at);
    EXPECT_TRUE(standing.bounced || standing.sideways > 20) << "a standing fuzzball deflects";
    EXPECT_GT(fieldHud_.count("musicCollideMao"), 0);

    field_->deleteMaoQiu();
    // A slow removal, so that the whole drop happens while it plays.
    fuzzball->getArmature()->getAnimation()->setSpeedScale(0.01f);
    // At a speed of 0.01 the 6 frames of the removal stretch to about 600, far beyond the 60 of a
    // drop. The fuzzball is thus still a child of the field while the bubble falls through it, and
    // this count must not grow.
    const int hits = fieldHud_.count("musicCollideMao");
    const Drop removed = dropOnto(at);
    EXPECT_EQ(fuzzball->getParent(), field_);
    EXPECT_EQ(movementOf(fuzzball), "vfx_maoqiu_lan_Remove");
    EXPECT_FALSE(removed.bounced);
    EXPECT_LT(removed.sideways, 1.0f);
    EXPECT_EQ(fieldHud_.count("musicCollideMao"), hits);
}

}  // namespace
