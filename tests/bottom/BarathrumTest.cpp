/*
 * Checks the row of jars below the bubble board: their layout and physics bodies, the tubes that
 * score caught bubbles, and the fuzzballs that live in six slots. The tests call the field
 * directly, then compare sprites, Box2D bodies, recorded HUD calls and slot levels with worked-out
 * values. Levels run 0 for an empty slot, 1 blue, 2 yellow and 3 red. Growth depends on draws from
 * the shared srand48 source, so a test must seed right before the call it studies, and any extra
 * draw in between shifts the outcome.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "bottom/BottomFieldTestSupport.h"
#include "bottom/GB2ShapeCache.h"
#include "data/GlobalData.h"
#include "engine/scene/Sprite.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::seedWhere;

// One jar or rim as it should stand on the board. A z below 100 marks a jar, which lies behind,
// and one above 5000 marks the rim drawn in front of it at the same x and y. The two sides are not
// mirror images: the outer jars stand 278.5 left and 288.5 right of the centre, so neither side
// can be derived from the other.
struct ExpectedPiece {
    int tag;
    int z;
    const char* shape;
    float x;
    float y;
};

// From the generated pictures: jars 200 x 140 (centre), 170 x 120 (inner), 153 x 100 (outer);
// the base height is 140 / 2 + 130 = 200 and the board's centre 360.
const ExpectedPiece kExpected[] = {
    {50001, 3, "3_01", 360.0f, 140.0f},    {50003, 2, "2_01", 205.0f, 162.0f},
    {50002, 1, "1_01", 81.5f, 185.0f},     {50004, 2, "2_03", 515.0f, 152.0f},
    {50005, 1, "1_03", 648.5f, 180.0f},    {50013, 5003, "3_02", 360.0f, 140.0f},
    {50012, 5002, "2_02", 205.0f, 162.0f}, {50011, 5001, "1_02", 81.5f, 185.0f},
    {50014, 5002, "2_04", 515.0f, 152.0f}, {50015, 5001, "1_04", 648.5f, 180.0f},
};

TEST_F(FieldTest, PiecesAreLaidOutFromTheRealPicturesWithTheirBodiesAndTags) {
    // The widths the formulas take: read from the pictures themselves.
    const float centreWidth = engine::Sprite::create("collision/3_01.png")->getContentSize().width;
    const float innerWidth = engine::Sprite::create("collision/2_01.png")->getContentSize().width;
    const float outerWidth = engine::Sprite::create("collision/1_01.png")->getContentSize().width;
    // These asserts are fatal because the expected positions hold only for pictures of these
    // widths; with other art, the failures further down would be misleading.
    ASSERT_FLOAT_EQ(centreWidth, 200);
    ASSERT_FLOAT_EQ(innerWidth, 170);
    ASSERT_FLOAT_EQ(outerWidth, 153);
    EXPECT_FLOAT_EQ(field_->getBaseHeight(), 200);
    EXPECT_EQ(field_->getParent(), board_);

    for (const ExpectedPiece& want : kExpected) {
        SCOPED_TRACE(want.shape);
        engine::Sprite* sprite = field_->getPiece(want.tag);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), board_);  // not the field's own child
        EXPECT_EQ(sprite->getZOrder(), want.z);
        EXPECT_NEAR(sprite->getPosition().x, want.x, 1e-3);
        EXPECT_NEAR(sprite->getPosition().y, want.y, 1e-3);
        // A jar's anchor comes from its entry in the shape cache, so that picture and collision
        // shape line up. Rims keep the plain middle anchor.
        const engine::Vec2 anchor =
            want.z < 100 ? GB2ShapeCache::sharedGB2ShapeCache()->anchorPointForShape(want.shape)
                         : engine::Vec2(0.5f, 0.5f);
        EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, anchor.x);
        EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, anchor.y);

        b2Body* body = field_->getPieceBody(want.tag);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_staticBody);
        // The body carries its sprite as user data, which lets code holding only a body get back
        // to the piece.
        EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(sprite));
        // Physics runs at 32 pixels to the metre, so the centre jar at x 360 has its body at
        // 11.25.
        EXPECT_NEAR(body->GetPosition().x, want.x / 32, 1e-5);
        EXPECT_NEAR(body->GetPosition().y, want.y / 32, 1e-5);
        int fixtures = 0;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            ++fixtures;
            // Box2D's default filter needs each side's mask to include the other's category, so a
            // bubble must also accept 0x0001 to hit these pieces.
            EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
            EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0004);  // only falling and thrown bubbles
        }
        if (want.z < 100) {
            EXPECT_GE(fixtures, 3) << "a jar has two walls and a floor";
        } else {
            EXPECT_EQ(fixtures, 2) << "a rim is a knob on each end of the lip";
        }
    }
}

TEST_F(FieldTest, WithSideBarsTheJarsStayCentredOnThePlayfield) {
    remakeBoardWithSideBars();
    board_->initDownLayer();
    auto* field = dynamic_cast<Barathrum*>(board_->getDownLayer());
    // The flag sits in the shared global object and would leak into later tests. It is cleared
    // ahead of the fatal assert, which would leave the test early on failure.
    GlobalData::sharedGlobalData()->haveSideBar = false;
    ASSERT_NE(field, nullptr);
    // In the board layer's coordinates, which start at the playfield's left edge.
    EXPECT_FLOAT_EQ(field->getPiece(50001)->getPositionX(), 360);
    EXPECT_FLOAT_EQ(field->getPiece(50005)->getPositionX(), 648.5f);
    EXPECT_FLOAT_EQ(field->getPiece(50011)->getPositionX(), 81.5f);
}

TEST_F(FieldTest, EachCollectorHasATubeAtItsPlaceAndZOrder) {
    // Tubes are stored from left to right across the screen, not by tag: 50002 at x 81.5 comes
    // first, 50001 in the middle, 50005 last.
    const int tubeOrder[] = {50002, 50003, 50001, 50004, 50005};
    for (size_t i = 0; i < 5; ++i) {
        engine::Armature* tube = field_->getTubes()[i];
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube, field_->getTube(tubeOrder[i]));
        EXPECT_EQ(tube->getName(), "vfx_tube");
        EXPECT_EQ(tube->getParent(), board_);
        const engine::Sprite* collector = field_->getPiece(tubeOrder[i]);
        EXPECT_EQ(tube->getPosition(), collector->getPosition());
        EXPECT_EQ(tube->getZOrder(), collector->getZOrder());
    }
}

TEST_F(FieldTest, TheFieldIsAddedToTheBoardOnceAndBuiltOnce) {
    const size_t bodies = board_->getWorld()->GetBodyCount();
    board_->initDownLayer();  // a second hand-over must not build a second field
    int fields = 0;
    for (engine::Node* child : board_->getChildren()) {
        fields += dynamic_cast<Barathrum*>(child) ? 1 : 0;
    }
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(board_->getDownLayer(), field_);
    // An unchanged body count also rules out a second set of pieces built without a second field
    // node.
    EXPECT_EQ(board_->getWorld()->GetBodyCount(), bodies);
}

TEST_F(FieldTest, ACaughtBubbleScoresByItsCollectorsTag) {
    struct Case {
        int tag;
        int points;
    };
    const Case kCases[] = {{50001, 1000}, {50003, 500}, {50004, 500}, {50002, 200}, {50005, 200}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tag);
        // The recording HUD adds to its lists with every call, so they are emptied to let the
        // whole list be compared for one catch.
        fieldHud_.calls.clear();
        fieldHud_.bigScores.clear();
        fieldHud_.bigScorePositions.clear();
        field_->playTubeBall(c.tag);
        EXPECT_EQ(fieldHud_.calls, (std::vector<std::string>{"musicBubbleDownToBucket", "addBigScore"}));
        ASSERT_EQ(fieldHud_.bigScores, std::vector<int>{c.points});
        EXPECT_EQ(fieldHud_.bigScorePositions[0],
                  field_->getTube(c.tag)->getPosition() + engine::Vec2(0, 30));
        EXPECT_EQ(field_->getTube(c.tag)->getAnimation()->getCurrentMovementID(), "vfx_tube_emit");
    }
    fieldHud_.calls.clear();
    // 50000 and 50006 lie just outside the scoring tags 50001 to 50005, which catches a range
    // check that is off by one.
    for (int tag : {0, 50000, 50006, 50011, 50013, 75682}) {  // rims and strangers score nothing
        field_->playTubeBall(tag);
    }
    EXPECT_TRUE(fieldHud_.calls.empty());
}

TEST_F(FieldTest, TwoBubblesInOneStepScoreTwiceAndTheTubeRestartsOnlyOnceFinished) {
    engine::ArmatureAnimation* tube = field_->getTube(50001)->getAnimation();
    field_->playTubeBall(50001);
    frames(3);
    const float midway = tube->getCurrentFrame();
    // Being past frame 0 is what gives the next comparison its meaning: a restart would put the
    // frame back to 0.
    ASSERT_GT(midway, 0);
    field_->playTubeBall(50001);
    EXPECT_FLOAT_EQ(tube->getCurrentFrame(), midway);  // still emitting: not started again
    EXPECT_EQ(fieldHud_.bigScores, (std::vector<int>{1000, 1000}));

    frames(10);
    ASSERT_FALSE(tube->isPlaying());
    field_->playTubeBall(50001);
    EXPECT_TRUE(tube->isPlaying());
    EXPECT_FLOAT_EQ(tube->getCurrentFrame(), 0);
}

// --- fuzzball slots ---

TEST_F(FieldTest, AClearingShotPutsABlueFuzzballIntoTheEmptySlotTheDrawChooses) {
    for (int wanted = 0; wanted < 6; ++wanted) {
        SCOPED_TRACE(wanted);
        // A fresh field for each slot: take the old fuzzballs away first.
        while (field_->getFuzzballCount() > 0) {
            // Removal has to lower the count at once, even while the removal animation still
            // shows, or this loop would not end.
            field_->deleteMaoQiu();
        }
        // With six empty slots the first draw u picks slot floor(u * 6); slot 2, for example,
        // needs u from 1/3 up to 1/2. The source stays at the seed found, ready for the call
        // below.
        seedWhere(1, [wanted](const std::vector<double>& u) { return static_cast<int>(u[0] * 6) == wanted; });
        field_->addMaoQiuBall();
        ASSERT_EQ(field_->getFuzzballCount(), 1);
        const ToyDown* fuzzball = field_->getSlot(wanted);
        ASSERT_NE(fuzzball, nullptr);
        EXPECT_EQ(fuzzball->getParent(), field_);
        EXPECT_EQ(fuzzball->getlevel(), 1);
    }
}

TEST_F(FieldTest, AddsFillEmptySlotsFirstThenGrowABlueOne) {
    srand48(7);
    for (int i = 1; i <= 6; ++i) {
        field_->addMaoQiuBall();
        EXPECT_EQ(field_->getFuzzballCount(), i);
    }
    EXPECT_EQ(levels(), (std::vector<int>(6, 1)));

    // The seventh: the second draw is the 11 % roll (below 11 turns red at once).
    struct Case {
        int roll;  // the percent roll
        int level;
        const char* movement;
    };
    const Case kCases[] = {{10, 3, "vfx_maoqiu_hong_Add02"}, {11, 2, "vfx_maoqiu_huang_Add"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.movement);
        // The second case carries on from the first, so one slot is already red and only five blue
        // ones are left to choose from.
        const std::vector<int> before = levels();
        long seed = seedWhere(
            2, [&](const std::vector<double>& u) { return static_cast<int>(u[1] * 100) == c.roll; });
        srand48(seed);
        std::vector<int> blue;
        for (int slot = 0; slot < 6; ++slot) {
            if (before[slot] == 1) {
                blue.push_back(slot);
            }
        }
        // The draw indexes the list of blue slots, not the slots themselves. With blue in 0, 2, 3,
        // 4 and 5, a draw of 0.5 gives index 2, which is slot 3.
        const int chosen =
            blue[static_cast<size_t>(fieldtest::unitDraw() * static_cast<double>(blue.size()))];
        // Working out the slot used up a draw, so the source is seeded again to give the field the
        // same first draw and roll.
        srand48(seed);
        field_->addMaoQiuBall();
        std::vector<int> after = before;
        after[chosen] = c.level;
        EXPECT_EQ(levels(), after);
        EXPECT_EQ(movementOf(field_->getSlot(chosen)), c.movement);
    }
}

TEST_F(FieldTest, WithNoBlueLeftAYellowGrowsOnlyOnARollOfTenOrLess) {
    srand48(3);
    fillSlots(6);
    for (int slot = 0; slot < 6; ++slot) {
        field_->getSlot(slot)->addLevel();
    }
    ASSERT_EQ(levels(), (std::vector<int>(6, 2)));
    // A roll of 11 is the first that fails. Unlike a blue fuzzball, which still turns yellow on
    // it, a yellow one stays unchanged.
    seedWhere(2, [](const std::vector<double>& u) { return static_cast<int>(u[1] * 100) == 11; });
    field_->addMaoQiuBall();
    EXPECT_EQ(levels(), (std::vector<int>(6, 2)));

    const long seed =
        seedWhere(2, [](const std::vector<double>& u) { return static_cast<int>(u[1] * 100) == 10; });
    srand48(seed);
    const int chosen = static_cast<int>(fieldtest::unitDraw() * 6);
    srand48(seed);
    field_->addMaoQiuBall();
    std::vector<int> after(6, 2);
    after[chosen] = 3;
    EXPECT_EQ(levels(), after);
    EXPECT_EQ(movementOf(field_->getSlot(chosen)), "vfx_maoqiu_hong_Add");

    // Over the hundred rolls 0 to 99, exactly 11 grow a yellow.
    int grown = 0;
    for (int roll = 0; roll < 100; ++roll) {
        for (int slot = 0; slot < 6; ++slot) {
            // Back to yellow before each roll, since a red left from an earlier round would be
            // counted again.
            field_->getSlot(slot)->setlevel(2);
        }
        // Only the roll is fixed here; the first draw may pick any slot, so the count below looks
        // through all six. Rolls 0 to 10 succeed, which makes 11.
        seedWhere(2, [roll](const std::vector<double>& u) { return static_cast<int>(u[1] * 100) == roll; });
        field_->addMaoQiuBall();
        for (int level : levels()) {
            grown += level == 3 ? 1 : 0;
        }
    }
    EXPECT_EQ(grown, 11);
}

TEST_F(FieldTest, SixRedFuzzballsStayAsTheyAre) {
    srand48(11);
    fillSlots(6);
    for (int slot = 0; slot < 6; ++slot) {
        field_->getSlot(slot)->changeToHong();
    }
    // There is no empty slot, blue or yellow left to act on, so the add must change neither a
    // level nor the count.
    field_->addMaoQiuBall();
    EXPECT_EQ(levels(), (std::vector<int>(6, 3)));
    EXPECT_EQ(field_->getFuzzballCount(), 6);
}

// --- misses ---

TEST_F(FieldTest, MissesTakeRedFuzzballsFirstThenYellowThenBlue) {
    srand48(5);
    fillSlots(6);
    // The levels are mixed across the slots so that removing in slot order, which would give 1, 2,
    // 3, 1, 3, 2, cannot pass for removing by level.
    const int wantedLevels[6] = {1, 2, 3, 1, 3, 2};
    for (int slot = 0; slot < 6; ++slot) {
        if (wantedLevels[slot] == 2) {
            field_->getSlot(slot)->addLevel();
        } else if (wantedLevels[slot] == 3) {
            field_->getSlot(slot)->changeToHong();
        }
    }
    std::vector<int> removed;
    for (int miss = 0; miss < 6; ++miss) {
        const std::vector<int> before = levels();
        field_->deleteMaoQiu();
        const std::vector<int> after = levels();
        // Comparing the levels before and after a miss shows what it took. Which of two equal
        // fuzzballs goes first is left open.
        for (int slot = 0; slot < 6; ++slot) {
            if (before[slot] != 0 && after[slot] == 0) {
                removed.push_back(before[slot]);
            }
        }
    }
    EXPECT_EQ(removed, (std::vector<int>{3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(field_->getFuzzballCount(), 0);

    const size_t bodies = board_->getWorld()->GetBodyCount();
    field_->deleteMaoQiu();  // nothing left: nothing happens
    EXPECT_EQ(board_->getWorld()->GetBodyCount(), bodies);
}

TEST_F(FieldTest, AMissDropsPendingFuzzballHitsAndTheFuzzballLeavesAfterItsRemoval) {
    srand48(9);
    field_->addMaoQiuBall();
    ToyDown* fuzzball = nullptr;
    for (int slot = 0; slot < 6; ++slot) {
        // Keeps the first occupied slot found, as the draw decides where the fuzzball landed.
        fuzzball = fuzzball ? fuzzball : field_->getSlot(slot);
    }
    ASSERT_NE(fuzzball, nullptr);
    // The extra reference keeps the object alive once the field lets go of it; without it, the
    // last check could read freed memory.
    engine::RefPtr<ToyDown> held(fuzzball);
    const size_t bodies = board_->getWorld()->GetBodyCount();
    // An empty contact is enough here, because the test only asks whether the miss clears the
    // queue of hits.
    board_->getListener()->maoQiuList.push_back(TouchListener::Contact{});
    field_->deleteMaoQiu();
    EXPECT_TRUE(board_->getListener()->maoQiuList.empty());
    // The body goes at once while the sprite stays for its animation, so a fuzzball on its way out
    // can no longer be hit.
    EXPECT_EQ(fuzzball->getBody(), nullptr);
    EXPECT_EQ(board_->getWorld()->GetBodyCount(), bodies - 1);  // gone at once
    EXPECT_EQ(movementOf(fuzzball), "vfx_maoqiu_lan_Remove");
    EXPECT_EQ(fuzzball->getParent(), field_);  // still showing its removal
    frames(10);
    EXPECT_EQ(fuzzball->getParent(), nullptr);
}

}  // namespace
