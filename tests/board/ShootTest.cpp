/*
 * Runs Shoot bubbles on a real board and checks their state, Box2D bodies, animations, scores and
 * sounds. A test usually puts a bubble down with placeBubble or readyBubble, triggers an
 * operation, advances time with frame() or frames(), then reads back the bubble, the physics world
 * and the calls recorded by the HUD. Frames count as 1/60 s, so delays and movement lengths are
 * stated as frame counts. Some tests also reseed the process-wide lrand48 source, and there the
 * number and order of draws are part of what is checked.
 */
#include "board/Shoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/BoardTestSupport.h"
#include "bottom/BumperQiuDown.h"
#include "bottom/GB2ShapeCache.h"
#include "engine/core/RefPtr.h"

namespace {

using boardtest::BoardTest;

class ShootTest : public BoardTest {
protected:
    // Returns a copy of the table row, so a test may change it without touching the shared table.
    BUBBLE_DATA row(const std::string& key) {
        return BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(key);
    }

    // A ready bubble at launcher position `index`, on the second anchor.
    Shoot* readyBubble(const std::string& key, int index = 1) {
        Shoot* bubble = Shoot::create(row(key), board_);
        // Row and column -1 mean "not on the grid", so the place comes from `index` alone. The
        // second anchor body is the one the ready bubble's joints attach to.
        bubble->initBody(board_->getWorld(), board_->getSecondAnchorBody(), RowCol(-1, -1), false, index);
        board_->addChild(bubble, ExhibitionMapLayer::kReadyZ);
        return bubble;
    }

    // Counts from this body's side. Box2D gives a joint one edge on each of its two bodies, so a
    // joint counts once here even though the anchor body lists it too.
    static int jointCount(const b2Body* body) {
        int n = 0;
        for (const b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
            ++n;
        }
        return n;
    }

    static int fixtureCount(b2Body* body) {
        int n = 0;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            ++n;
        }
        return n;
    }

    // Draws in [0, 1) as the game makes them, from a copy of the seeded sequence.
    static std::vector<double> draws(long seed, int n) {
        // Seeding changes the source for the whole process, so the numbers read here are the ones
        // the code under test will draw after the second seeding.
        srand48(seed);
        std::vector<double> out;
        for (int i = 0; i < n; ++i) {
            // lrand48 yields 0 to 2^31 - 1, and dividing by 2^31 keeps the result below 1. For
            // example, 1073741824 becomes exactly 0.5.
            out.push_back(static_cast<double>(lrand48()) * (1.0 / 2147483648.0));
        }
        // Rewinds the sequence. Call draws() last before the operation under test, because a draw
        // in between would shift all the expected values by one.
        srand48(seed);
        return out;
    }
};

// --- creation ---

TEST_F(ShootTest, ABubbleStartsOffTheGridWithTheDocumentedFlags) {
    Shoot* bubble = Shoot::create(row("red"), board_);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getRowCol(), RowCol(-1, -1));
    EXPECT_EQ(bubble->getBubbleData().key, "red");
    EXPECT_EQ(bubble->getLevelData().key, "N");
    EXPECT_EQ(bubble->getLevelData().F, "N");
    // The life count that reduceLife lowers. Starting at 3 is what lets a black hole take two hits
    // before it stays at 1.
    EXPECT_EQ(bubble->getLefe(), 3);
    EXPECT_EQ(bubble->getNum(), 0);
    EXPECT_EQ(bubble->getIRemoveIndex(), 0);
    // Only these two start set.
    EXPECT_TRUE(bubble->getIsShow());
    EXPECT_TRUE(bubble->getIsReadyShow());
    const bool others[] = {
        bubble->getIsMoving(),     bubble->getIsCollision(),        bubble->getIsSkip(),
        bubble->getIsRemoveBack(), bubble->getIsShootBubble(),      bubble->getIsFunction(),
        bubble->getIsReadyMove(),  bubble->getIsHuoQiu(),           bubble->getIsZhaDan(),
        bubble->getIsCaiQiu(),     bubble->getIsShanDianRemoving(), bubble->getIsWaitRemove(),
        bubble->getIsRemoving(),   bubble->getIsRemove(),           bubble->getIsSleep(),
        bubble->getIsfall(),       bubble->getIsHuoQiuMoving(),     bubble->getIsNeedRemove(),
        bubble->getIsSkill(),      bubble->getIsAnchored()};
    for (bool flag : others) {
        EXPECT_FALSE(flag);
    }
}

TEST_F(ShootTest, ALevelEntryGivesItsKindsRowWithTheEntrysGemValues) {
    LEVELDATA entry;
    entry.key = "gem";
    entry.I = 2;
    entry.C = 7;
    entry.F = "cloud";
    Shoot* gem = Shoot::create(entry, board_);
    EXPECT_EQ(gem->getBubbleData().armName, "baoshi_%d");
    EXPECT_EQ(gem->getBubbleData().gemLayout, 2);
    EXPECT_EQ(gem->getBubbleData().gemColor, 7);
    EXPECT_EQ(gem->getLevelData().F, "cloud");
    EXPECT_EQ(gem->getRowCol(), RowCol(-1, -1));

    entry.key = "no-such-kind";  // the table's last row
    Shoot* unknown = Shoot::create(entry, board_);
    EXPECT_EQ(unknown->getBubbleData().key, BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate().back().key);
}

// --- bodies ---

TEST_F(ShootTest, GridAndReadyBodiesDifferAsDocumented) {
    Shoot* grid = placeBubble("red", 4, 3);
    Shoot* ready = readyBubble("red", 2);
    // Radii are in metres at 32 pixels each, so 1.0 is 32 pixels and 0.5625 is 18. The ready
    // bubble has gravity scale 0 so that it does not sink while it waits, and restitution 1 where
    // the grid bubble has none.
    const struct {
        Shoot* bubble;
        engine::Vec2 position;
        float radius, restitution, density, gravity;
    } cases[] = {
        {grid, board_->getPosByRowAndCol(4, 3), 1.0f, 0.0f, 1.2f, 1.0f},
        {ready, board_->getReadyPos(2), 0.5625f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        b2Body* body = c.bubble->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        // Board positions are in pixels and Box2D works in metres. The divisor 32 has to match the
        // one the bubble uses when it builds its body.
        EXPECT_FLOAT_EQ(body->GetPosition().x, c.position.x / 32);
        EXPECT_FLOAT_EQ(body->GetPosition().y, c.position.y / 32);
        EXPECT_EQ(body->GetAngle(), 0);
        EXPECT_EQ(body->GetGravityScale(), c.gravity);
        EXPECT_TRUE(body->IsSleepingAllowed());
        // The body points at the sprite, not at the Shoot. Contact handling starts from a fixture
        // and reaches its node through this pointer, so it must stay valid for as long as the body
        // lives.
        EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(c.bubble->getSprite()));
        ASSERT_EQ(fixtureCount(body), 1);
        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_EQ(fixture->GetShape()->m_radius, c.radius);
        EXPECT_EQ(static_cast<b2CircleShape*>(fixture->GetShape())->m_p, b2Vec2(0, 0));
        EXPECT_EQ(fixture->GetFriction(), 0);
        EXPECT_EQ(fixture->GetRestitution(), c.restitution);
        EXPECT_EQ(fixture->GetDensity(), c.density);
        EXPECT_FALSE(fixture->IsSensor());
        // Category 0x0002 marks a bubble that belongs to the board. The full mask accepts every
        // category, and group 0 leaves the decision to these two values.
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0002);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
        EXPECT_TRUE(c.bubble->getIsAnchored());
        EXPECT_EQ(jointCount(body), 4);
        EXPECT_GT(body->GetMass(), 0.0f);  // also the ready bubble, whose density is 0
    }
    // Sprites: the grid bubble's in container coordinates, tag 8888 at z-order 2.
    board_->setScrollOffset(0);
    EXPECT_EQ(grid->getSprite()->getTag(), 8888);
    EXPECT_EQ(grid->getSprite()->getZOrder(), 2);
    EXPECT_EQ(grid->getSprite()->getParent(), grid);
    EXPECT_EQ(movementOf(grid), "vfx_hong_Static");
}

TEST_F(ShootTest, AGridBubblesSpriteIsPlacedInContainerCoordinates) {
    // The offset is set before the bubble is placed, because the sprite's position is worked out
    // from it at that time. Only y shifts: a cell at y 900 would put the sprite at 860.
    board_->setScrollOffset(40);
    Shoot* bubble = placeBubble("blue", 2, 2);
    const engine::Vec2 cell = board_->getPosByRowAndCol(2, 2);
    EXPECT_FLOAT_EQ(bubble->getSprite()->getPositionX(), cell.x);
    EXPECT_NEAR(bubble->getSprite()->getPositionY(), cell.y - 40, 1e-3);
}

TEST_F(ShootTest, AGemCentreTakesTheGemShapeAndAGemPartHasNeitherSpriteNorBody) {
    // The last two arguments are gem layout and colour. Layout 0 is the centre, which carries the
    // picture and body for the whole gem, and colour 3 fills the number in "baoshi_%d".
    Shoot* centre = placeBubble("gem", 5, 5, 0, 3);
    ASSERT_NE(centre->getSprite(), nullptr);
    EXPECT_EQ(centre->getSprite()->getName(), "baoshi_3");
    EXPECT_EQ(movementOf(centre), "baoshi_3_Static");
    ASSERT_NE(centre->GetBody(), nullptr);
    ASSERT_TRUE(GB2ShapeCache::sharedGB2ShapeCache()->hasShape("gem"));
    // The outline comes from the shape cache and may be split into several fixtures, so only their
    // presence is checked, not an exact count.
    EXPECT_GT(fixtureCount(centre->GetBody()), 0);
    EXPECT_EQ(centre->GetBody()->GetGravityScale(), 1.0f);
    // The sprite takes the anchor point stored with the shape, which keeps the picture lined up
    // with the outline. A default anchor could shift the two apart.
    EXPECT_EQ(centre->getSprite()->getAnchorPoint(),
              GB2ShapeCache::sharedGB2ShapeCache()->anchorPointForShape("gem"));
    EXPECT_EQ(jointCount(centre->GetBody()), 4);

    // Layout 1 is a part: it occupies a cell but has no sprite and no body. Code that walks over
    // bubbles therefore has to allow for null from both getters.
    Shoot* part = placeBubble("gem", 5, 6, 1, 3);
    EXPECT_EQ(part->getSprite(), nullptr);
    EXPECT_EQ(part->GetBody(), nullptr);
    EXPECT_FALSE(part->getIsAnchored());
}

TEST_F(ShootTest, FourSpringJointsHoldTheBubbleAtItsCell) {
    Shoot* bubble = placeBubble("red", 3, 3);
    b2Body* body = bubble->GetBody();
    const engine::Vec2 cell = board_->getPosByRowAndCol(3, 3);
    const b2Vec2 p(cell.x / 32, cell.y / 32);
    const b2Vec2 b = body->GetPosition();
    // Each pair holds the point on the anchor body, then the point on the bubble. They lie on the
    // same diagonal, 0.2 and 0.1 metres out on both axes, so with the bubble at its cell a joint's
    // rest length is sqrt(0.1² + 0.1²), about 0.141 m.
    const b2Vec2 expected[4][2] = {
        {{p.x - 0.2f, p.y - 0.2f}, {b.x - 0.1f, b.y - 0.1f}},
        {{p.x + 0.2f, p.y + 0.2f}, {b.x + 0.1f, b.y + 0.1f}},
        {{p.x - 0.2f, p.y + 0.2f}, {b.x - 0.1f, b.y + 0.1f}},
        {{p.x + 0.2f, p.y - 0.2f}, {b.x + 0.1f, b.y - 0.1f}},
    };
    // Box2D lists a body's joints newest first.
    std::vector<b2DistanceJoint*> joints;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        // Inserting at the front reverses that order, so joints[i] is the i-th joint created and
        // lines up with expected[i].
        joints.insert(joints.begin(), static_cast<b2DistanceJoint*>(edge->joint));
    }
    ASSERT_EQ(joints.size(), 4u);
    float stiffness = 0;
    float damping = 0;
    // Turns a frequency of 2.8 Hz and a damping ratio of 0 into the stiffness and damping that the
    // joints store. The result depends on the masses of the two bodies, so it is computed from the
    // real ones instead of being written as a constant.
    b2LinearStiffness(stiffness, damping, 2.8f, 0.0f, board_->getAnchorBody(), body);
    for (int i = 0; i < 4; ++i) {
        b2DistanceJoint* joint = joints[i];
        EXPECT_EQ(joint->GetType(), e_distanceJoint);
        EXPECT_EQ(joint->GetBodyA(), board_->getAnchorBody());
        EXPECT_EQ(joint->GetBodyB(), body);
        EXPECT_NEAR(joint->GetAnchorA().x, expected[i][0].x, 1e-5) << i;
        EXPECT_NEAR(joint->GetAnchorA().y, expected[i][0].y, 1e-5) << i;
        EXPECT_NEAR(joint->GetAnchorB().x, expected[i][1].x, 1e-5) << i;
        EXPECT_NEAR(joint->GetAnchorB().y, expected[i][1].y, 1e-5) << i;
        EXPECT_NEAR(joint->GetLength(), (expected[i][1] - expected[i][0]).Length(), 1e-5) << i;
        EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
        EXPECT_EQ(joint->GetDamping(), 0.0f);
        EXPECT_TRUE(joint->GetCollideConnected());
        // A spring, not a rod: its length may vary.
        EXPECT_LT(joint->GetMinLength(), joint->GetMaxLength());
    }
}

TEST_F(ShootTest, TheSpringsLetTheBubbleWobbleAndBringItBack) {
    Shoot* bubble = placeBubble("red", 3, 3);
    b2Body* body = bubble->GetBody();
    const b2Vec2 home = body->GetPosition();
    // Without springs, 3 m/s over the half second simulated below would carry the bubble 1.5 m.
    // Staying under 1 m therefore shows that the joints pull it back.
    body->SetLinearVelocity(b2Vec2(3, 0));
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        // Steps the world directly, so nothing the board does in its own frame can influence the
        // swing.
        board_->getWorld()->Step(1.0f / 60, 12, 1);
        furthest = std::max(furthest, std::fabs(body->GetPosition().x - home.x));
    }
    EXPECT_GT(furthest, 0.05f);  // it swung out
    EXPECT_LT(furthest, 1.0f);   // and was pulled back
}

TEST_F(ShootTest, RemovingJointsKeepsTheAnchoredMarkAndBodiesComeAndGo) {
    Shoot* bubble = placeBubble("red", 3, 3);
    // The anchored mark says that joints were made, not that they still exist. After removeJoint
    // it stays true with no joint left, so it cannot be used to count them.
    bubble->removeJoint();
    EXPECT_EQ(jointCount(bubble->GetBody()), 0);
    EXPECT_TRUE(bubble->getIsAnchored());

    bubble->concealBody();
    EXPECT_EQ(bubble->GetBody(), nullptr);
    EXPECT_FALSE(bubble->getIsShow());
    EXPECT_FALSE(bubble->getSprite()->isVisible());
    // A second call finds no body and has to leave everything as it is.
    bubble->concealBody();  // nothing to take

    // The body is built anew rather than revived, so pointers taken before concealBody are stale.
    // The new one has the grid radius and its own four joints.
    bubble->showBody();
    ASSERT_NE(bubble->GetBody(), nullptr);
    EXPECT_TRUE(bubble->getIsShow());
    EXPECT_TRUE(bubble->getSprite()->isVisible());
    EXPECT_EQ(bubble->GetBody()->GetFixtureList()->GetShape()->m_radius, 1.0f);
    EXPECT_EQ(jointCount(bubble->GetBody()), 4);

    bubble->concealBody();
    bubble->showBody2();
    ASSERT_NE(bubble->GetBody(), nullptr);
    EXPECT_FALSE(bubble->getSprite()->isVisible());  // showBody2 leaves visibility alone
}

// --- falling ---

TEST_F(ShootTest, AFallingBubblePassesTheGridAndIsPushedByFourSeededDraws) {
    Shoot* bubble = placeBubble("red", 3, 3);
    b2Body* body = bubble->GetBody();
    // Read before the fall, because the expected speeds divide the pushes by this mass and not by
    // one derived from the new density.
    const float mass = body->GetMass();
    // Taken after placeBubble and directly before fallBubble, so the four draws of the fall are
    // the first four after the seed.
    const std::vector<double> r = draws(99, 4);
    bubble->fallBubble();
    EXPECT_TRUE(bubble->getIsfall());
    EXPECT_TRUE(bubble->getIsRemoving());
    EXPECT_EQ(jointCount(body), 0);
    b2Fixture* fixture = body->GetFixtureList();
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0004);
    // 0xFFFD is every bit except 0x0002, so the falling bubble refuses board bubbles and accepts
    // all other categories.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFD);
    EXPECT_EQ(fixture->GetDensity(), 100.0f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.6f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 10.8f);
    // Box2D's SetDensity only stores the value, and the mass follows only when ResetMassData runs.
    // The fall relies on that: with the mass recomputed for density 100, the same pushes would
    // hardly move the bubble.
    EXPECT_EQ(body->GetMass(), mass);  // not recomputed
    // Draw order matters: the first push goes left, the second right, the third down by 30 to 50,
    // and the fourth draw sets the spin. With draws 0.5, 0.25 and 0.5, the sideways pushes -10 and
    // +5 leave -5, and the downward push is -40, each divided by the mass.
    const float vx = static_cast<float>(-20 * r[0]) / mass + static_cast<float>(20 * r[1]) / mass;
    const float vy = static_cast<float>(-30 - 20 * r[2]) / mass;
    EXPECT_NEAR(body->GetLinearVelocity().x, vx, 1e-5);
    EXPECT_NEAR(body->GetLinearVelocity().y, vy, 1e-5);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), static_cast<float>(5 * r[3]));
    EXPECT_TRUE(body->IsAwake());

    // It no longer meets the board's bubbles (category 2), but still meets walls (category 1).
    b2Filter grid;
    grid.categoryBits = 0x0002;
    b2Filter wall;
    wall.categoryBits = 0x0001;
    // Box2D lets two fixtures collide only if each one's mask accepts the other's category. One
    // refusal is enough, so the board's bubbles need no change of their own.
    EXPECT_FALSE((fixture->GetFilterData().maskBits & grid.categoryBits) != 0);
    EXPECT_TRUE((fixture->GetFilterData().maskBits & wall.categoryBits) != 0);
}

TEST_F(ShootTest, AThrownBubbleIsHeavierAndGetsNoPush) {
    Shoot* bubble = placeBubble("red", 3, 3);
    // Scaling by 2^31 undoes the division in draws() exactly, since a double holds 31 bits without
    // rounding. That gives back the integer lrand48 should return next.
    const long firstDraw = static_cast<long>(draws(5, 1)[0] * 2147483648.0);  // leaves the source at seed 5
    bubble->fallBubble2();
    b2Fixture* fixture = bubble->GetBody()->GetFixtureList();
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0004);
    EXPECT_EQ(fixture->GetDensity(), 1000.0f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 5.8f);
    EXPECT_EQ(bubble->GetBody()->GetLinearVelocity(), b2Vec2(0, 0));
    // Getting the first value of the sequence means fallBubble2 consumed none, so a throw does not
    // shift later random choices.
    EXPECT_EQ(lrand48(), firstDraw);  // no draw was taken
}

// --- the pop ---

TEST_F(ShootTest, ThePopWaitsRemovalIndexTimesSeventyMillisecondsAndIsScheduledOnce) {
    Shoot* bubble = placeBubble("red", 3, 3);
    // The bubble leaves its parent when the pop ends. This reference keeps it alive so that its
    // state can still be read afterwards.
    engine::RefPtr<Shoot> keep(bubble);
    bubble->setIRemoveIndex(4);  // 0.28 s
    bubble->removeBubble();
    // The second request arrives while the first is waiting. It must not schedule another pop, or
    // the score would be added twice.
    bubble->removeBubble();
    EXPECT_EQ(hud_.count("sureRemoveBubble"), 1);
    EXPECT_TRUE(bubble->getIsWaitRemove());
    frames(16);  // 0.267 s
    EXPECT_FALSE(bubble->getIsRemoveBack());
    frame();  // 0.283 s
    EXPECT_TRUE(bubble->getIsRemoveBack());
    EXPECT_FALSE(bubble->getIsWaitRemove());
    EXPECT_TRUE(bubble->getIsRemoving());
    // The body goes when the pop starts, while the sprite is still playing its removal, so other
    // bubbles no longer collide with one that is only being shown.
    EXPECT_EQ(bubble->GetBody(), nullptr);
    EXPECT_EQ(bubble->getTag(), Shoot::kPoppingTag);
    EXPECT_EQ(movementOf(bubble), "vfx_hong_Remove");
    EXPECT_EQ(hud_.count("addScore"), 1);
    frames(10);  // the 6-frame removal with its frame event
    EXPECT_EQ(hud_.count("showRemoveBubble"), 1);
    EXPECT_EQ(bubble->getParent(), nullptr);
    // The end of the animation reports and detaches the bubble but adds no second score.
    EXPECT_EQ(hud_.count("addScore"), 1);
}

TEST_F(ShootTest, InAnUncoverLevelThePopHitsTheLowerPieceInItsCell) {
    // The goal type doubles as the column, so the two rounds use separate cells of the same board.
    for (int goalType : {0, 1}) {
        write("EmigratedLeve/Level_1.json", boardtest::levelText({"red"}, goalType));
        // The level has to be written before this call, which loads it. The goal type it carries
        // decides whether a pop reaches the lower piece.
        CustomsJsonData::getInstance()->InitLveleData(1);
        DOWNDATA entry;
        entry.key = "star";
        BumperQiuDown* piece = BumperQiuDown::create(entry, board_);
        board_->addChild(piece, ExhibitionMapLayer::kDownPieceZ);
        ASSERT_TRUE(board_->placeDownPiece(4, goalType, piece));
        Shoot* bubble = placeBubble("red", 4, goalType);
        bubble->removeBubble();
        // No frame runs between removeBubble and this check, so the hit must happen inside the
        // call and not with the delayed pop. Goal type 1 leaves the piece in its idle movement.
        EXPECT_EQ(piece->getArmature()->getAnimation()->getCurrentMovementID(),
                  goalType == 0 ? "vfx_star_Hit" : "vfx_star_Static")
            << goalType;
    }
}

TEST_F(ShootTest, PopScoresAndSoundsByFunctionType) {
    const struct {
        const char* key;
        int points;  // -1: no score
        const char* cue;
    } cases[] = {
        {"red", 5, "musicBubbleRemove"},
        {"air", 20, "musicBubbleRemove"},
        {"lightning", -1, "musicLightBubbleSpark"},
        {"stone", -1, "musicRockRemove"},
        {"hole", 300, "musicBlackHoleBlast"},
        {"gem", -1, "musicGemBreak"},
        {"cat", -1, nullptr},
    };
    int col = 0;
    // A nonzero scroll makes the position check meaningful: a score placed at the bare sprite
    // position would be 12 units too low.
    board_->setScrollOffset(12);
    for (const auto& c : cases) {
        // The HUD collects across rounds, so it is emptied for each kind. Otherwise an earlier
        // score or cue would count for the current one.
        hud_.calls.clear();
        hud_.scores.clear();
        hud_.scorePositions.clear();
        Shoot* bubble = placeBubble(c.key, 6, col);
        const engine::Vec2 cell = board_->getPosByRowAndCol(6, col);
        ++col;
        bubble->removeBubble();
        // Removal index 0 means no delay, yet the pop still comes with the next frame and not
        // inside removeBubble.
        frame();
        if (c.points < 0) {
            EXPECT_TRUE(hud_.scores.empty()) << c.key;
        } else {
            ASSERT_EQ(hud_.scores.size(), 1u) << c.key;
            EXPECT_EQ(hud_.scores[0], c.points);
            EXPECT_NEAR(hud_.scorePositions[0].x, cell.x, 1e-3);
            EXPECT_NEAR(hud_.scorePositions[0].y, cell.y, 1e-3);  // sprite + scroll: the cell
        }
        if (c.cue) {
            EXPECT_EQ(hud_.count(c.cue), 1) << c.key;
        }
    }
}

// Unlike a plain bubble, which loses its body when its pop starts, a lightning bubble stays in the
// physics world until the animation is over. Code that meets it in between should look at the
// shanDian removing flag, not at whether a body exists.
TEST_F(ShootTest, ALightningBubbleKeepsItsBodyUntilItsPopEnds) {
    Shoot* bubble = placeBubble("lightning", 3, 3);
    engine::RefPtr<Shoot> keep(bubble);
    bubble->removeBubble();
    frame();
    EXPECT_TRUE(bubble->getIsShanDianRemoving());
    EXPECT_NE(bubble->GetBody(), nullptr);
    const size_t bodies = board_->getWorld()->GetBodyCount();
    frames(10);
    EXPECT_EQ(bubble->getParent(), nullptr);
    EXPECT_EQ(bubble->GetBody(), nullptr);
    EXPECT_EQ(board_->getWorld()->GetBodyCount(), bodies - 1);
}

TEST_F(ShootTest, AGemPartPopsAtOnceWithoutScoreOrSound) {
    Shoot* part = placeBubble("gem", 5, 6, 1, 3);
    engine::RefPtr<Shoot> keep(part);
    part->removeBubble();  // has no sprite to place
    // With no sprite there is no movement to wait for, so the part leaves within this one frame.
    frame();
    EXPECT_EQ(part->getParent(), nullptr);
    EXPECT_TRUE(hud_.scores.empty());
    EXPECT_EQ(hud_.count("musicGemBreak"), 0);
}

TEST_F(ShootTest, PoppingTheCatSavesIt) {
    Shoot* cat = placeBubble("cat", 3, 3);
    cat->removeBubble();
    frame();
    bool played = false;
    for (const auto& request : audio_->requestsOf("playEffect")) {
        // Matches a substring, so a directory in front of the file name does not matter.
        played = played || request.path.find("voice/catsave.ogg") != std::string::npos;
    }
    EXPECT_TRUE(played);
}

// --- removal at once and later ---

TEST_F(ShootTest, LeavingAtOnceOrATenthOfASecondLater) {
    Shoot* now = placeBubble("red", 3, 3);
    engine::RefPtr<Shoot> keepNow(now);
    now->removeBubble2();
    EXPECT_TRUE(now->getIsRemoving());
    EXPECT_EQ(now->GetBody(), nullptr);
    EXPECT_EQ(now->getParent(), nullptr);

    Shoot* later = placeBubble("red", 3, 4);
    engine::RefPtr<Shoot> keepLater(later);
    // 0.1 s is six frames. The repeat after three frames must not restart the wait, or the bubble
    // would stay until the ninth frame.
    later->guanziRemoveBubble();
    frames(3);
    later->guanziRemoveBubble();  // asked again every frame: the first wait stands
    frames(2);
    EXPECT_NE(later->getParent(), nullptr);
    frame();  // 0.1 s after the first request
    EXPECT_EQ(later->getParent(), nullptr);
}

TEST_F(ShootTest, ABubbleLeavingWithItsBodyTakesTheBodyAlong) {
    Shoot* bubble = placeBubble("red", 3, 3);
    const int32 bodies = board_->getWorld()->GetBodyCount();
    // The board's list and grid cell are cleared first so that neither still refers to the bubble.
    // No RefPtr is held here on purpose: the bubble has to be destroyed for its body to be taken
    // along.
    board_->removeBubbleFromList(bubble);
    board_->clearBubble(3, 3, bubble);
    bubble->removeFromParent();  // gone without removeBody, once the frame's pool lets go of it
    frame();
    EXPECT_EQ(board_->getWorld()->GetBodyCount(), bodies - 1);
    frames(2);  // the board's step finds no body of a dead sprite
}

TEST_F(ShootTest, TheBoardGoesAwayWithBubblesStillHoldingBodies) {
    placeBubble("red", 3, 3);
    readyBubble("blue");
    board_->removeFromParent();  // the world goes first; the bubbles must not reach into it
    // Lets the removed board and its bubbles really be destroyed before makeBoard builds the next
    // one, so a bubble touching the dead world would show up here.
    engine::Director::getInstance()->mainLoop(0);
    makeBoard();
    frame();
}

// --- black hole ---

TEST_F(ShootTest, ABlackHoleTakesTwoHitsAndNeverDropsBelowOneLife) {
    Shoot* hole = placeBubble("hole", 3, 3);
    // Lives run from 3 to 2 to 1. reduceLife returns true when the hit took a life and false once
    // one is left, which tells the caller that the hole is used up.
    EXPECT_TRUE(hole->reduceLife());
    EXPECT_EQ(movementOf(hole), "heidong_Hit");
    // Long enough for the hit movement to end and hand over to the idle loop of the new stage.
    // Each hit has its own pair of movements.
    frames(8);
    EXPECT_EQ(movementOf(hole), "heidong_Static01");
    EXPECT_TRUE(hole->reduceLife());
    EXPECT_EQ(movementOf(hole), "heidong_Hit01");
    frames(8);
    EXPECT_EQ(movementOf(hole), "heidong_Static02");
    EXPECT_FALSE(hole->reduceLife());
    EXPECT_FALSE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 1);
}

// --- props ---

TEST_F(ShootTest, PropsReplaceTheSpriteAndSetTheirFixture) {
    const struct {
        void (Shoot::*change)();
        const char* armature;
        bool huoQiu, zhaDan, caiQiu, sensor;
        int z;
    } cases[] = {
        {&Shoot::changeToHuoQiu, "vfx_fireball", true, false, false, true, 5001},
        {&Shoot::changeToZhaDan, "vfx_zhadan", false, true, false, false, 5001},
        {&Shoot::changeToCaiQiu, "vfx_caiqiu", false, false, true, false, ExhibitionMapLayer::kReadyZ},
    };
    for (const auto& c : cases) {
        Shoot* bubble = readyBubble("red");
        // The old sprite is held so that its missing parent can be checked after the change has
        // replaced it.
        engine::RefPtr<engine::Armature> old(bubble->getSprite());
        // The sensor flag starts opposite to the expected value. A change that forgot to set it
        // would therefore fail, even for props whose result equals the usual default.
        bubble->GetBody()->GetFixtureList()->SetSensor(!c.sensor);
        (bubble->*c.change)();
        EXPECT_EQ(old->getParent(), nullptr) << c.armature;
        engine::Armature* sprite = bubble->getSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getName(), c.armature);
        EXPECT_EQ(sprite->getTag(), 8888);
        EXPECT_EQ(sprite->getZOrder(), 0);
        EXPECT_EQ(sprite->getParent(), bubble);
        EXPECT_EQ(bubble->getChildByTag(8888), sprite);
        // The body must follow to the new sprite. Otherwise its user data would point at the
        // replaced one, and the next contact would read a node that may be gone.
        EXPECT_EQ(bubble->GetBody()->GetUserData().pointer, reinterpret_cast<uintptr_t>(sprite));
        EXPECT_EQ(bubble->getArmatureName(), c.armature);
        EXPECT_EQ(movementOf(bubble), std::string(c.armature) + "_Round");
        EXPECT_EQ(bubble->getIsHuoQiu(), c.huoQiu);
        EXPECT_EQ(bubble->getIsZhaDan(), c.zhaDan);
        EXPECT_EQ(bubble->getIsCaiQiu(), c.caiQiu);
        EXPECT_EQ(bubble->GetBody()->GetFixtureList()->IsSensor(), c.sensor) << c.armature;
        EXPECT_EQ(bubble->getZOrder(), c.z) << c.armature;
        // Clears the launcher position, so the next prop does not start on top of this one.
        bubble->removeBubble2();
    }
}

TEST_F(ShootTest, APropBurstLeavesWhenItsMovementEnds) {
    const struct {
        void (Shoot::*change)();
        void (Shoot::*burst)();
        const char* movement;
        const char* cue;
        // True when the burst sets the removing flag. The rainbow sets getIsRemove instead, so
        // code asking whether a prop is leaving has to consider both flags.
        bool removing;
    } cases[] = {
        {&Shoot::changeToHuoQiu, &Shoot::removeHuoQiu, "vfx_fireball_Remove", "musicFlameBubble", true},
        {&Shoot::changeToZhaDan, &Shoot::removeZhaDan, "vfx_zhadan_Remove", "musicBombExplode", true},
        {&Shoot::changeToCaiQiu, &Shoot::removeCaiQiu, "vfx_caiqiu_Remove", nullptr, false},
    };
    for (const auto& c : cases) {
        hud_.calls.clear();
        Shoot* bubble = readyBubble("red");
        engine::RefPtr<Shoot> keep(bubble);
        (bubble->*c.change)();
        (bubble->*c.burst)();
        EXPECT_EQ(bubble->GetBody(), nullptr);
        EXPECT_EQ(bubble->getIsRemoving(), c.removing);
        EXPECT_EQ(bubble->getIsRemove(), !c.removing);
        // The burst is reported at its start, before any frame has run, and not when its movement
        // ends.
        EXPECT_EQ(hud_.count("showRemoveBubble"), 1);
        if (c.cue) {
            EXPECT_EQ(hud_.count(c.cue), 1);
        }
        EXPECT_EQ(movementOf(bubble), c.movement);
        frames(8);
        EXPECT_EQ(bubble->getParent(), nullptr) << c.movement;
    }
}

// --- gems and covers ---

TEST_F(ShootTest, AGemChangesColourAndKeepsItsCover) {
    Shoot* gem = placeBubble("gem", 5, 5, 0, 3, "cloud");
    ASSERT_NE(gem->getCover(), nullptr);
    // Keeps the cover alive through the change of sprite, so comparing pointers below compares
    // against a living node.
    engine::RefPtr<engine::Armature> cover(gem->getCover());
    gem->changeBaoshiColor(6);
    EXPECT_EQ(gem->getBubbleData().gemColor, 6);
    ASSERT_NE(gem->getSprite(), nullptr);
    EXPECT_EQ(gem->getSprite()->getName(), "baoshi_6");
    EXPECT_EQ(movementOf(gem), "baoshi_6_Static");
    EXPECT_EQ(gem->getSprite()->getTag(), 8888);
    EXPECT_EQ(gem->getSprite()->getZOrder(), 2);
    // Same rule as for props: whoever replaces the sprite also updates the body's user data.
    EXPECT_EQ(gem->GetBody()->GetUserData().pointer, reinterpret_cast<uintptr_t>(gem->getSprite()));
    // The cover moved onto the new sprite, so the cover flag still means something.
    EXPECT_TRUE(gem->getIsFunction());
    EXPECT_EQ(gem->getCover(), cover.get());
    EXPECT_EQ(cover->getParent(), gem->getSprite());
    EXPECT_EQ(cover->getZOrder(), 6000);
    EXPECT_EQ(cover->getTag(), 1);
    // Shows that the moved cover still works: the removal has to play on this node and not on one
    // left behind with the old sprite.
    gem->removeYunduo();
    EXPECT_EQ(cover->getAnimation()->getCurrentMovementID(), "vfx_yunduo_Remove");
}

TEST_F(ShootTest, ACoverSitsOnTheSpriteAndItsRemovalPlaysOnIt) {
    Shoot* bubble = placeBubble("red", 2, 2, 0, 1, "cloud");
    engine::Armature* cover = bubble->getCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(bubble->getIsFunction());
    EXPECT_EQ(cover->getName(), "vfx_yunduo");
    EXPECT_EQ(cover->getParent(), bubble->getSprite());
    EXPECT_EQ(bubble->getSprite()->getChildByTag(1), cover);
    EXPECT_EQ(cover->getZOrder(), 6000);
    bubble->removeYunduo();
    // The flag, not the node, says whether the bubble is covered. After the removal getCover still
    // returns the armature, so a null check alone would report a cover that is gone.
    EXPECT_FALSE(bubble->getIsFunction());
    EXPECT_EQ(cover->getAnimation()->getCurrentMovementID(), "vfx_yunduo_Remove");
    EXPECT_EQ(bubble->getCover(), cover);  // the node stays
    bubble->removeYunduo();                // nothing more
}

// The pattern is treated as text and not as a printf format. Only the first %d is replaced, so
// "%d_%d" with 2 gives "2_%d", and a pattern without %d comes back unchanged.
TEST_F(ShootTest, ArmatureNamesTakeOnlyTheOneNumber) {
    const struct {
        const char* pattern;
        int number;
        const char* expected;
    } cases[] = {
        {"baoshi_%d", 3, "baoshi_3"}, {"vfx_hong", 3, "vfx_hong"},
        {"gem_%s_%d", 4, "gem_%s_4"},  // a stray conversion stays text
        {"%d_%d", 2, "2_%d"},         {"%n%d", 1, "%n1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shoot::formatArmatureName(c.pattern, c.number), c.expected) << c.pattern;
    }
}

// --- animation operations ---

TEST_F(ShootTest, AnimationOperationsStopWhileInFlight) {
    Shoot* bubble = readyBubble("red");
    bubble->playRound();
    EXPECT_EQ(movementOf(bubble), "vfx_hong_Round");
    bubble->playArmature("Add");
    EXPECT_EQ(movementOf(bubble), "vfx_hong_Add");
    frames(8);
    EXPECT_EQ(movementOf(bubble), "vfx_hong_Static");

    // Starts the movement again so that it is still running when playMoving takes over. Its end
    // would normally bring back the idle loop, which must not interrupt the flight.
    bubble->playArmature("Add");
    bubble->playMoving();
    EXPECT_TRUE(bubble->getIsMoving());
    EXPECT_TRUE(bubble->getIsHuoQiuMoving());
    EXPECT_EQ(movementOf(bubble), "vfx_hong_Moving");
    frames(8);  // the Add's end no longer brings back the idle loop
    EXPECT_EQ(movementOf(bubble), "vfx_hong_Moving");
    // While the bubble is in flight both calls are ignored, so callers need not check for it
    // first.
    bubble->playRound();
    bubble->playArmature("Static");
    EXPECT_EQ(movementOf(bubble), "vfx_hong_Moving");
}

// --- first empty row and the kind of a ready bubble ---

TEST_F(ShootTest, FirstEmptyRow) {
    // The probe is never placed, so it does not count as a bubble on the board it scans.
    Shoot* probe = Shoot::create(row("red"), board_);
    EXPECT_EQ(probe->getBoardRow(), 0);
    placeBubble("red", 0, 0);
    // A single bubble in any column makes its row occupied, so with rows 0 and 1 in use the answer
    // is 2.
    placeBubble("red", 1, 9);
    EXPECT_EQ(probe->getBoardRow(), 2);
    placeBubble("red", 3, 0);  // a gap at row 2 still ends the scan there
    EXPECT_EQ(probe->getBoardRow(), 2);
}

class ReadyKindTest : public ShootTest {
protected:
    // Rewrites level 1 with the given kinds and loads it again, so each call replaces the choices
    // made from the previous list.
    void useLevel(const std::vector<std::string>& kinds) {
        write("EmigratedLeve/Level_1.json", boardtest::levelText(kinds));
        CustomsJsonData::getInstance()->InitLveleData(1);
    }
    // Collects the distinct kinds over n creations. The bubbles are not placed on the grid, so
    // drawing does not change what the next draw can see.
    std::set<std::string> kindsOf(int n) {
        std::set<std::string> seen;
        for (int i = 0; i < n; ++i) {
            Shoot* bubble = Shoot::createReadyBubble(board_);
            EXPECT_EQ(bubble->getRowCol(), RowCol(-1, -1));
            seen.insert(bubble->getBubbleData().key);
        }
        return seen;
    }
};

TEST_F(ReadyKindTest, OnlyKindsNearTheBottomAreChosenWhileAnyIs) {
    useLevel({"red", "blue"});
    // Rows 0 to 2 are blue and rows 3 to 11 are red. The eight lowest rows are 4 to 11, so red is
    // the only candidate.
    for (int row = 0; row < 12; ++row) {
        placeBubble(row < 3 ? "blue" : "red", row, 0);  // blue only above the eight lowest rows
    }
    EXPECT_EQ(kindsOf(30), std::set<std::string>{"red"});
    EXPECT_EQ(Shoot::candidateKinds(board_), std::vector<std::string>{"red"});
    // The choice leaves its finding in the shared level data, in the order of the level's kinds:
    // entry 0 is red and entry 1 is blue.
    EXPECT_FALSE(CustomsJsonData::getInstance()->objChanceList[1].found);
    EXPECT_TRUE(CustomsJsonData::getInstance()->objChanceList[0].found);
}

TEST_F(ReadyKindTest, WithNoneNearTheBottomEveryKindIsDrawnUniformly) {
    useLevel({"red", "blue", "green"});
    // Yellow is not one of the level's kinds, so the board is not empty but offers no candidate.
    placeBubble("yellow", 0, 0);
    const std::vector<double> r = draws(31, 12);
    for (double u : r) {
        // Splits [0, 1) into three equal parts: a draw of 0.5 gives 1.5, so index 1 and blue. Each
        // creation must use exactly one draw, or the later expectations would no longer line up.
        const size_t index = static_cast<size_t>(u * 3) % 3;
        EXPECT_EQ(Shoot::createReadyBubble(board_)->getBubbleData().key,
                  (std::vector<std::string>{"red", "blue", "green"})[index]);
    }
}

TEST_F(ReadyKindTest, AListWithoutAUsableKindFallsBackToTheFirstPlainKind) {
    const std::vector<std::vector<std::string>> lists = {{}, {"no-such-kind"}, {"nope", "neither"}};
    for (const auto& list : lists) {
        useLevel(list);
        // Emptied for each list so that every one has to log the fallback itself.
        logLines_.clear();
        EXPECT_EQ(kindsOf(5), std::set<std::string>{"red"});
        EXPECT_TRUE(logged("no usable ready-bubble kind")) << list.size();
    }
    useLevel({"nope", "blue"});  // the unknown key is left out, the known one stays
    EXPECT_EQ(kindsOf(10), std::set<std::string>{"blue"});
}

}  // namespace
