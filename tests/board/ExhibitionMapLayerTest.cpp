/*
 * Checks the board layer against a real Box2D world: what creation builds, how sprites follow
 * bodies, and how a shot flies, bounces, lands or leaves. Tests add bubbles with placeBubble
 * (fixed in a cell) or launchShot (in flight), then advance with frame(), which updates the board
 * before the engine's main loop, so a flag set by a test shows its effect on sprites only after
 * the next frame. Walls and landing are opt-in: a test calls setBroundBox for the first and
 * useRules for the second. Positions convert at 32 layer units to a metre.
 */
#include "board/ExhibitionMapLayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardRules.h"
#include "board/BoardTestSupport.h"
#include "board/Radial.h"
#include "board/ScollRollLayer.h"
#include "board/ShotLanding.h"
#include "engine/actions/DelayTime.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace {

using boardtest::BoardTest;

// Records the order in which the board runs its rule engine.
class CountingRules : public BoardRules {
public:
    // The one call that is counted; the other overrides are inert, so the board can run without
    // any bubble being matched, dropped or landed.
    void contactStep(float) override { ++steps; }
    void checkRoundBall(Shoot*) override {}
    bool checkLightningBall(Shoot*) override { return false; }
    std::vector<RowCol> checkFallBubble() override { return {}; }
    void FallBall(const std::vector<RowCol>&) override {}
    void checkGameOver() override {}
    int steps = 0;
};

class ExhibitionMapLayerTest : public BoardTest {
protected:
    // Returns the body's single fixture and fails the test when there are more, so the property
    // checks that follow cannot look at the wrong one.
    b2Fixture* only(b2Body* body) {
        EXPECT_NE(body->GetFixtureList(), nullptr);
        EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
        return body->GetFixtureList();
    }
    // The rule engine is made a child of the board as well as being handed to it, so it stays in
    // the scene tree for as long as the board uses it.
    void useRules() {
        ShotLanding* rules = ShotLanding::create(board_);
        board_->addChild(rules);
        board_->setRules(rules);
    }
};

TEST_F(ExhibitionMapLayerTest, CreationBuildsChildrenInTheirOrder) {
    EXPECT_EQ(board_->getBubbleContainer()->getParent(), board_);
    EXPECT_EQ(board_->getBubbleContainer()->getZOrder(), 5000);
    ASSERT_NE(board_->getScroller(), nullptr);
    EXPECT_EQ(board_->getScroller()->getZOrder(), 2);
    ASSERT_NE(board_->getRadial(), nullptr);
    EXPECT_EQ(board_->getRadial()->getParent(), board_);
    engine::Node* ceiling = board_->getChildByTag(9999);
    ASSERT_NE(ceiling, nullptr);
    EXPECT_EQ(ceiling->getZOrder(), 0);
    ASSERT_NE(board_->getLauncher(), nullptr);
    EXPECT_EQ(board_->getLauncher()->getPosition(), engine::Vec2(360, 410));
    EXPECT_EQ(board_->getLandingCell().row, -1);
    EXPECT_EQ(board_->getLandingCell().col, -1);
    EXPECT_EQ(board_->getScrollOffset(), 0);
    EXPECT_FALSE(board_->getIsMoving());
    EXPECT_FALSE(board_->getIsFinished());
    EXPECT_TRUE(board_->getBubbleList().empty());
    EXPECT_EQ(board_->getBubble(0, 0), nullptr);
    EXPECT_EQ(board_->getWorld()->GetContactManager().m_contactListener, board_->getListener());
    EXPECT_TRUE(board_->getWorld()->GetAllowSleeping());
    EXPECT_FALSE(logged("missing"));  // the pictures and shape files are all there
}

TEST_F(ExhibitionMapLayerTest, AnchorBodiesCeilingAndWeld) {
    for (b2Body* anchor : {board_->getAnchorBody(), board_->getSecondAnchorBody()}) {
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->GetType(), b2_kinematicBody);
        // The centre of the 720 x 1280 playfield in metres: 360 / 32 = 11.25 and 640 / 32 = 20.
        EXPECT_EQ(anchor->GetPosition(), b2Vec2(360.0f / 32, 640.0f / 32));
        b2Fixture* box = only(anchor);
        EXPECT_TRUE(box->IsSensor());
        EXPECT_FLOAT_EQ(box->GetFriction(), 0.9f);
        EXPECT_FLOAT_EQ(box->GetRestitution(), 0.1f);
        EXPECT_FLOAT_EQ(box->GetDensity(), 0.1f);
        EXPECT_EQ(box->GetFilterData().categoryBits, 0x0002);
        EXPECT_EQ(box->GetFilterData().groupIndex, -1);
        // The box covers the whole screen and would overlap every bubble; a zero mask makes Box2D
        // filter those pairs out before a contact is created.
        EXPECT_EQ(box->GetFilterData().maskBits, 0x0000) << "its contacts would only be ignored";
        const b2AABB aabb = box->GetAABB(0);
        // The tolerance absorbs the thin skin Box2D adds around polygons when it computes their
        // bounds.
        EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 720.0f / 32, 0.05f);
        EXPECT_NEAR(aabb.upperBound.y - aabb.lowerBound.y, 1280.0f / 32, 0.05f);
    }
    b2Body* ceiling = board_->getCeilingBody();
    EXPECT_EQ(ceiling->GetType(), b2_dynamicBody);
    // The slab is 1 m high and centred at 40 + 0.5 m, so its lower face lies at 40 m, exactly the
    // top of the screen.
    EXPECT_EQ(ceiling->GetPosition(), b2Vec2(360.0f / 32, 1280.0f / 32 + 0.5f));
    EXPECT_EQ(ceiling->GetUserData().pointer, reinterpret_cast<uintptr_t>(board_->getChildByTag(9999)));
    b2Fixture* slab = only(ceiling);
    EXPECT_EQ(slab->GetDensity(), 2000.0f);
    EXPECT_EQ(slab->GetFriction(), 0.0f);
    EXPECT_EQ(slab->GetFilterData().categoryBits, 0x0001);
    const b2AABB aabb = slab->GetAABB(0);
    EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 710.0f / 32, 0.05f);
    EXPECT_NEAR(aabb.upperBound.y - aabb.lowerBound.y, 1.0f, 0.05f);
    ASSERT_NE(ceiling->GetJointList(), nullptr);
    b2Joint* weld = ceiling->GetJointList()->joint;
    EXPECT_EQ(weld->GetType(), e_weldJoint);
    EXPECT_EQ(ceiling->GetJointList()->other, board_->getAnchorBody());
    // It hangs there: a second of gravity does not move it.
    frames(60);
    // Without the weld, the world's gravity of -15 would drop this dynamic body about 7.5 m in
    // that second.
    EXPECT_NEAR(ceiling->GetPosition().y, 1280.0f / 32 + 0.5f, 1e-3);
}

TEST_F(ExhibitionMapLayerTest, WallsAreThreeEdgesAndTheSideWallsCarryMarkers) {
    board_->setBroundBox();
    b2Body* walls = board_->getWallBody();
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->GetType(), b2_staticBody);
    std::vector<b2Fixture*> edges;
    for (b2Fixture* f = walls->GetFixtureList(); f; f = f->GetNext()) {
        // Inserting at the front restores creation order, which the expected table relies on:
        // floor, left wall, right wall.
        edges.insert(edges.begin(), f);  // Box2D lists the newest first
    }
    ASSERT_EQ(edges.size(), 3u);
    // The side walls reach ten screen heights, 12800 / 32 = 400 m.
    const float top = 1280.0f * 10 / 32;
    const struct {
        b2Vec2 from, to;
        bool marker;
    } expected[] = {
        {{0, 0}, {720.0f / 32, 0}, false},
        {{0, top}, {0, 0}, true},
        {{720.0f / 32, top}, {720.0f / 32, 0}, true},
    };
    for (size_t i = 0; i < 3; ++i) {
        const auto* edge = static_cast<const b2EdgeShape*>(edges[i]->GetShape());
        EXPECT_EQ(edge->m_vertex1, expected[i].from) << i;
        EXPECT_EQ(edge->m_vertex2, expected[i].to) << i;
        EXPECT_FLOAT_EQ(edges[i]->GetFriction(), 0.2f);
        // Box2D combines two restitutions by taking the larger, so zero on the wall leaves the
        // bounciness to the bubble's own fixture.
        EXPECT_EQ(edges[i]->GetRestitution(), 0.0f);
        auto* marker = reinterpret_cast<engine::Node*>(edges[i]->GetUserData().pointer);
        // The fixture's user data tells a side wall from the floor: a node pointer on the two
        // sides, null on the floor.
        EXPECT_EQ(marker != nullptr, expected[i].marker) << i;
        if (marker) {
            EXPECT_EQ(marker->getTag(), 65824);
            EXPECT_EQ(marker->getParent(), board_);
        }
    }
    board_->setBroundBox();  // once only
    EXPECT_EQ(board_->getWallBody(), walls);
}

TEST_F(ExhibitionMapLayerTest, WithSideBarsThePlayfieldIsCentred) {
    remakeBoardWithSideBars();
    board_->setBroundBox();
    // Half of the spare width: (960 - 720) / 2 = 120. The layer itself is shifted, so launcher,
    // ceiling and walls keep the same layer and world coordinates as without side bars.
    EXPECT_EQ(board_->getPosition(), engine::Vec2(120, 0));
    EXPECT_EQ(board_->getLauncher()->getPosition(), engine::Vec2(360, 410));
    EXPECT_EQ(board_->getCeilingBody()->GetPosition().x, 360.0f / 32);
    b2Fixture* right = board_->getWallBody()->GetFixtureList();  // the newest: the right wall
    EXPECT_EQ(static_cast<const b2EdgeShape*>(right->GetShape())->m_vertex1.x, 720.0f / 32);
    // The flag sits on a shared object and not on the fixture, so the test that raised it also
    // lowers it.
    GlobalData::sharedGlobalData()->haveSideBar = false;
}

TEST_F(ExhibitionMapLayerTest, SpritesFollowTheirBodiesAndTheScrollOffset) {
    Shoot* grid = placeBubble("red", 2, 2);
    board_->setScrollOffset(30);
    frame();
    const b2Vec2 at = grid->GetBody()->GetPosition();
    EXPECT_FLOAT_EQ(grid->getSprite()->getPositionX(), at.x * 32);
    // Grid bubbles live in scrolled coordinates: the body stays where it is and only the sprite is
    // drawn lower by the offset, here 30 units.
    EXPECT_FLOAT_EQ(grid->getSprite()->getPositionY(), at.y * 32 - 30);
    // A flying bubble's sprite is in layer coordinates.
    Shoot* shot = launchShot("blue", engine::Vec2(360, 500), b2Vec2(0, 1));
    frame();
    EXPECT_FLOAT_EQ(shot->getSprite()->getPositionY(), shot->GetBody()->GetPosition().y * 32);
    EXPECT_TRUE(board_->getIsMoving());
    // A falling bubble turns with its body.
    grid->fallBubble();
    frames(5);
    // Box2D angles are radians and the sprite's are degrees of the opposite sign, so 0.1 rad
    // becomes about -5.73.
    EXPECT_FLOAT_EQ(grid->getSprite()->getRotation(), -grid->GetBody()->GetAngle() * 57.29578f);
    // A sprite under the ready action is left where the action puts it.
    Shoot* ready = launchShot("green", engine::Vec2(200, 300), b2Vec2(0, 0));
    // A delay never moves its target, so any change to the position set below could only come from
    // the board. The board recognises the action by its tag, and 5 s easily outlasts the single
    // frame.
    engine::Action* hold = engine::DelayTime::create(5);
    hold->setTag(ExhibitionMapLayer::kReadyActionTag);
    ready->getSprite()->runAction(hold);
    ready->getSprite()->setPosition(11, 22);
    frame();
    EXPECT_EQ(ready->getSprite()->getPosition(), engine::Vec2(11, 22));
}

TEST_F(ExhibitionMapLayerTest, TheShotKeepsFiftyMetresASecondAcrossAWallBounceUntilItsFirstContact) {
    board_->setBroundBox();
    // A 3-4-5 triangle: (-30, 40) has length 50, so the shot starts at the held speed and heads
    // for the left wall.
    Shoot* shot = launchShot("blue", engine::Vec2(100, 420), b2Vec2(-30, 40));
    bool bounced = false;
    for (int i = 0; i < 90 && !shot->getIsCollision(); ++i) {
        frame();
        ASSERT_NE(shot->GetBody(), nullptr) << "left the board at frame " << i;
        // The shot starts with negative x velocity, so a positive one means that the wall has
        // turned it round.
        bounced = bounced || shot->GetBody()->GetLinearVelocity().x > 0;
        // The speed is checked only before the first contact, because the collision flag may be
        // raised during the frame just run.
        if (!shot->getIsCollision()) {
            EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().Length(), 50.0f, 1e-3) << "frame " << i;
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(shot->getIsCollision());  // reached the ceiling
    EXPECT_FALSE(shot->getIsShootBubble());
}

TEST_F(ExhibitionMapLayerTest, AShotLandsAndStaysInTheNearestEmptyCell) {
    useRules();
    placeBubble("red", 0, 5);
    const engine::Vec2 target = board_->getPosByRowAndCol(0, 5);
    Shoot* shot = launchShot("blue", engine::Vec2(target.x, target.y - 300), b2Vec2(0, 50));
    // Landing takes the shot out of the tree; this reference keeps the object alive so that its
    // parent can still be read afterwards.
    engine::RefPtr<Shoot> keep(shot);
    // 300 units at 50 m/s (1600 units a second) take about 11 frames, so 20 leave a margin.
    for (int i = 0; i < 20 && shot->getParent(); ++i) {
        frame();
    }
    EXPECT_EQ(shot->getParent(), nullptr);  // the shot left, a grid bubble took its place
    Shoot* landed = nullptr;
    for (Shoot* bubble : board_->getBubbleList()) {
        if (bubble->getBubbleData().key == "blue") {
            landed = bubble;
        }
    }
    ASSERT_NE(landed, nullptr);
    // Odd rows are shifted by half a cell, so (1, 4) and (1, 5) both touch (0, 5) from below. The
    // shot comes up dead centre, and either is a correct nearest cell.
    EXPECT_TRUE(landed->getRowCol() == RowCol(1, 4) || landed->getRowCol() == RowCol(1, 5))
        << landed->getRowIndex() << "," << landed->getColumnIndex();
    EXPECT_EQ(board_->getBubble(landed->getRowIndex(), landed->getColumnIndex()), landed);
    EXPECT_EQ(landed->getParent(), board_->getBubbleContainer());
    EXPECT_EQ(landed->getZOrder(), 5000);
    EXPECT_TRUE(landed->isGridBody());
    EXPECT_EQ(landed->GetBody()->GetFixtureList()->GetShape()->m_radius, 1.0f);
    // It stays: a second later it is still hanging at its cell.
    frames(60);
    const engine::Vec2 cell = board_->getPosByRowAndCol(landed->getRowIndex(), landed->getColumnIndex());
    // The vertical tolerance is wider than the horizontal one, which leaves room for the bubble to
    // sag under gravity on its joint.
    EXPECT_NEAR(landed->GetBody()->GetPosition().x * 32, cell.x, 4);
    EXPECT_NEAR(landed->GetBody()->GetPosition().y * 32, cell.y, 8);
    EXPECT_TRUE(board_->getListener()->contactList.empty());
}

TEST_F(ExhibitionMapLayerTest, AShotAfterAWallBounceLandsAtTheTop) {
    useRules();
    board_->setBroundBox();
    // One radian above the horizontal, to the left: about (-27, 42) m/s, again with length 50.
    Shoot* shot =
        launchShot("green", engine::Vec2(360, 420), b2Vec2(-50 * std::cos(1.0f), 50 * std::sin(1.0f)));
    engine::RefPtr<Shoot> keep(shot);
    // Starts beyond the right edge at 720, so the first real position replaces it.
    float leftmost = 1000;
    for (int i = 0; i < 90 && shot->getParent(); ++i) {
        frame();
        // The body is read only while the shot is still on the board, since the frame just run may
        // have landed it.
        if (shot->getParent()) {
            leftmost = std::min(leftmost, shot->GetBody()->GetPosition().x * 32);
        }
    }
    EXPECT_NEAR(leftmost, 18, 15);  // it met the left wall
    // No bubble was placed beforehand, so the one in the list must be the landed shot, held by the
    // ceiling in row 0.
    ASSERT_EQ(board_->getBubbleList().size(), 1u);
    Shoot* landed = board_->getBubbleList()[0];
    EXPECT_EQ(landed->getRowIndex(), 0);
    EXPECT_GT(landed->getColumnIndex(), 0);  // back to the right of the wall
    EXPECT_EQ(landed->getBubbleData().key, "green");
}

TEST_F(ExhibitionMapLayerTest, AFireballBurstsNearTheTopAndAShotAboveTheTopLeavesATenthLater) {
    Shoot* fireball = launchShot("red", engine::Vec2(200, 1100), b2Vec2(0, 50));
    fireball->changeToHuoQiu();  // a sensor: it passes the ceiling
    engine::RefPtr<Shoot> keepFireball(fireball);
    // An entry is put in by hand so that the later check for an empty list proves the burst
    // cleared it.
    board_->getListener()->huoQiuList.push_back({});
    for (int i = 0; i < 20 && !fireball->getIsRemoving(); ++i) {
        frame();
    }
    EXPECT_TRUE(fireball->getIsRemoving());
    // The body goes as soon as the removal starts, while the sprite stays and its height can still
    // be read.
    EXPECT_EQ(fireball->GetBody(), nullptr);
    EXPECT_GT(fireball->getSprite()->getPositionY(), 1280 - 35);
    EXPECT_TRUE(board_->getListener()->huoQiuList.empty());
    EXPECT_EQ(hud_.count("musicFlameBubble"), 1);

    // A plain shot that somehow left through the top.
    Shoot* shot = launchShot("blue", engine::Vec2(200, 1400), b2Vec2(0, 50));
    // A sensor gets no collision response, so nothing can deflect or stop the shot on its way out.
    shot->GetBody()->GetFixtureList()->SetSensor(true);
    engine::RefPtr<Shoot> keepShot(shot);
    int frameAbove = -1;
    // Starting at 1400, the shot is already past the 1330 mark; it has 30 frames, half a second,
    // to be removed.
    for (int i = 0; i < 30 && shot->getParent(); ++i) {
        frame();
        if (frameAbove < 0 && shot->getSprite()->getPositionY() > 1280 + 50) {
            frameAbove = i;
        }
    }
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_GE(frameAbove, 0);
}

TEST_F(ExhibitionMapLayerTest, OnceFinishedEverySpriteWithABodyShows) {
    Shoot* shot = launchShot("blue", engine::Vec2(360, 500), b2Vec2(0, 0));
    // The flag does not touch the sprite at once; the board applies it in its next update, hence a
    // frame after each change.
    shot->setIsReadyShow(false);
    frame();
    EXPECT_FALSE(shot->getSprite()->isVisible());
    board_->setIsFinished(true);
    frame();
    EXPECT_TRUE(shot->getSprite()->isVisible());
}

TEST_F(ExhibitionMapLayerTest, TheRuleEngineRunsOncePerFrameAndAnUnsetSeamIsSkipped) {
    frames(3);  // no HUD, no rules: nothing to call
    CountingRules rules;
    board_->setRules(&rules);
    frames(3);
    EXPECT_EQ(rules.steps, 3);
    // The rules object is a local of this test while the board lives on until teardown, so it is
    // detached before it goes out of scope.
    board_->setRules(nullptr);
    // Detaches the recording HUD that the fixture attached when it made the board.
    board_->setHud(nullptr);
    Shoot* bubble = placeBubble("red", 2, 2);
    bubble->removeBubble();  // pops without a HUD or rules
    // Ten frames outlast the six-frame Remove movement of the fixture's armatures, including its
    // "pop" event at frame 3, so what the pop triggers runs inside this test.
    frames(10);
    SUCCEED();
}

}  // namespace
