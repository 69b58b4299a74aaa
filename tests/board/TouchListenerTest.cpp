/*
 * Fires shots at bubbles, walls and hand-made bodies and checks how the contact listener sorts
 * what Box2D reports. A test launches a shot, runs frames until a list fills, then checks which
 * list received the contact and how the shot's flags, speed and the board's landing cell changed.
 * Contacts are identified by their pair of fixtures, and the path from fixture to node to bubble
 * tells whose they are. The lists keep their entries between frames, so tests that fire several
 * shots clear them in between.
 */
#include "board/TouchListener.h"

#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"

namespace {

using boardtest::BoardTest;

// Real contacts: shots fly in the board's world and the board's own step runs the listener.
// No rule engine is plugged in, so the lists keep what the listener recorded.
class TouchListenerTest : public BoardTest {
protected:
    TouchListener& listener() { return *board_->getListener(); }

    static bool holds(const TouchListener::ContactList& list, const Shoot* bubble) {
        for (const TouchListener::Contact& contact : list) {
            // Box2D decides which fixture comes first, so the bubble is looked for on both sides.
            for (b2Fixture* fixture : {contact.fixtureA, contact.fixtureB}) {
                if (TouchListener::bubbleOf(TouchListener::nodeOf(fixture)) == bubble) {
                    return true;
                }
            }
        }
        return false;
    }

    // Every list but `except` is empty.
    void expectOnlyList(const TouchListener::ContactList* except, const char* what) {
        TouchListener& l = listener();
        const TouchListener::ContactList* lists[] = {
            &l.contactList, &l.gatherList, &l.baoshiList,  &l.shanDianList, &l.huoQiuList,
            &l.zhaDanList,  &l.kongqiList, &l.heiDongList, &l.caiQiuList,   &l.maoQiuList,
            &l.spareList,   &l.wallList,   &l.bucketList};
        for (size_t i = 0; i < std::size(lists); ++i) {
            // Compares addresses, so `except` has to point at the listener's own list and not at a
            // copy.
            if (lists[i] != except) {
                EXPECT_TRUE(lists[i]->empty()) << what << ": list " << i;
            }
        }
    }

    // A shot 100 units straight below the cell's centre, flying up at 50 m/s.
    Shoot* shootAt(const std::string& key, int row, int col) {
        // 100 pixels are 3.125 m, which 50 m/s covers in about four frames. Contact comes earlier,
        // since both bubbles have a radius, so ten frames are plenty.
        const engine::Vec2 target = board_->getPosByRowAndCol(row, col);
        return launchShot(key, engine::Vec2(target.x, target.y - 100), b2Vec2(0, 50));
    }

    // Frames until the shot's first contact of any kind (at most `limit`).
    void flyUntilContact(int limit = 10) {
        // Stops at the first contact, so the lists are read before later frames can add to them or
        // remove from them. If nothing is hit, the loop simply ends and the caller's own check
        // fails.
        for (int i = 0; i < limit && !anyContact(); ++i) {
            frame();
        }
    }
    // Clears a table row's shot and its target at (3, 4) for the next row.
    void removeCase(Shoot* shot, Shoot* target) {
        // Entries hold fixture pointers, so they are dropped before the bodies behind them are
        // destroyed. The second clearing removes whatever the last frame recorded.
        listener().clearAll();
        shot->removeBubble2();
        // The target is taken out of the board's list and cell before it leaves, so the next round
        // can use the same cell.
        board_->removeBubbleFromList(target);
        board_->clearBubble(3, 4, target);
        target->removeBubble2();
        frame();
        listener().clearAll();
    }
    // The gather, maoQiu, spare and bucket lists are not looked at. A test that waits for one of
    // those has to poll it itself.
    bool anyContact() {
        TouchListener& l = listener();
        return !l.contactList.empty() || !l.baoshiList.empty() || !l.shanDianList.empty() ||
               !l.huoQiuList.empty() || !l.zhaDanList.empty() || !l.kongqiList.empty() ||
               !l.heiDongList.empty() || !l.caiQiuList.empty() || !l.wallList.empty();
    }
};

TEST_F(TouchListenerTest, AShotsFirstContactStopsItsSpeedHoldHidesItAndStoresTheLandingCell) {
    Shoot* target = placeBubble("red", 3, 4);
    Shoot* shot = shootAt("blue", 3, 4);
    flyUntilContact();
    ASSERT_EQ(listener().contactList.size(), 1u);
    EXPECT_TRUE(holds(listener().contactList, shot));
    EXPECT_TRUE(holds(listener().contactList, target));
    expectOnlyList(&listener().contactList, "plain bubble");
    EXPECT_TRUE(shot->getIsCollision());
    EXPECT_FALSE(shot->getIsShootBubble());
    EXPECT_FALSE(shot->getIsReadyShow());
    EXPECT_FALSE(shot->getSprite()->isVisible());
    // The landing cell is the empty cell nearest the shot's sprite: right below the target.
    const RowCol landing = board_->getLandingCell().toRowCol();
    // Rows are staggered, so the target has two neighbours below it. A shot arriving on its centre
    // line is about equally near to both, and either is a valid landing.
    EXPECT_TRUE(landing == RowCol(4, 3) || landing == RowCol(4, 4)) << landing.row << "," << landing.col;
    EXPECT_EQ(board_->getBubble(landing.row, landing.col), nullptr);
}

TEST_F(TouchListenerTest, TheFirstContactIsDisabledOnlyWhenTheShotIsTheFirstFixture) {
    // Box2D puts the fixture with the lower proxy first: the shot made before the bubble comes
    // first, the shot made after it second.
    const engine::Vec2 cell = board_->getPosByRowAndCol(3, 4);
    // The order of these two lines is the point of the test: launching first gives the shot the
    // lower proxy and so makes it fixture A.
    Shoot* early = launchShot("blue", engine::Vec2(cell.x, cell.y - 100), b2Vec2(0, 50));
    Shoot* target = placeBubble("red", 3, 4);
    flyUntilContact();
    ASSERT_EQ(listener().contactList.size(), 1u);
    const TouchListener::Contact recorded = listener().contactList[0];
    ASSERT_EQ(TouchListener::bubbleOf(TouchListener::nodeOf(recorded.fixtureA)), early);
    bool enabled = true;
    // A recorded contact holds only the two fixtures, so the Box2D contact has to be found in the
    // world. Box2D enables a contact again whenever it updates it, so the flag read here is the
    // one left by the last step.
    for (b2Contact* c = board_->getWorld()->GetContactList(); c; c = c->GetNext()) {
        if (c->GetFixtureA() == recorded.fixtureA && c->GetFixtureB() == recorded.fixtureB) {
            enabled = c->IsEnabled();
        }
    }
    EXPECT_FALSE(enabled);
    (void)target;
}

TEST_F(TouchListenerTest, AShotTouchingTheCeilingLandsInTheTopRow) {
    // At 50 m/s the shot rises about 0.83 m, or 27 pixels, per frame. The longer limit leaves room
    // for the way up to the ceiling.
    Shoot* shot = launchShot("blue", engine::Vec2(200, 1100), b2Vec2(0, 50));
    flyUntilContact(20);
    ASSERT_EQ(listener().contactList.size(), 1u);
    EXPECT_TRUE(holds(listener().contactList, shot));
    const TouchListener::Contact& contact = listener().contactList[0];
    // The ceiling shares the general list with plain bubbles and is told apart by its node's tag.
    // Whoever reads that list must expect an entry with only one bubble in it.
    EXPECT_EQ(TouchListener::nodeOf(contact.fixtureA)->getTag(), TouchListener::kCeilingTag);
    EXPECT_TRUE(shot->getIsCollision());
    EXPECT_EQ(board_->getLandingCell().toRowCol().row, 0);
}

TEST_F(TouchListenerTest, SpecialBubblesGoToTheirOwnLists) {
    const struct {
        const char* key;
        TouchListener::ContactList TouchListener::*list;
        bool setsLandingCell;
    } cases[] = {
        {"air", &TouchListener::kongqiList, false},
        {"hole", &TouchListener::heiDongList, true},
        {"gem", &TouchListener::baoshiList, true},
        {"lightning", &TouchListener::shanDianList, false},
    };
    for (const auto& c : cases) {
        Shoot* target = placeBubble(c.key, 3, 4);
        Shoot* shot = shootAt("blue", 3, 4);
        // Row -1 stands for "not set". Resetting it before each shot shows whether this contact
        // stored a landing cell, and not an earlier one.
        board_->setLandingCell(RowColF(-1, -1));
        flyUntilContact();
        const TouchListener::ContactList& list = listener().*c.list;
        ASSERT_FALSE(list.empty()) << c.key;  // a gem's outline has several fixtures
        EXPECT_TRUE(holds(list, target)) << c.key;
        expectOnlyList(&list, c.key);
        // The shot still counts as flying here, so a later contact with a plain bubble can be its
        // first.
        EXPECT_FALSE(shot->getIsCollision()) << c.key;  // not a first contact for the general rule
        EXPECT_EQ(board_->getLandingCell().row != -1, c.setsLandingCell) << c.key;
        removeCase(shot, target);
    }
}

TEST_F(TouchListenerTest, AShotPassesThroughAnAirBubbleAndKeepsFlying) {
    placeBubble("air", 5, 4);
    Shoot* shot = shootAt("blue", 5, 4);
    const float startY = shot->GetBody()->GetPosition().y;
    frames(8);  // 8 frames at 50 m/s: 6.7 m, well past the bubble
    EXPECT_FALSE(listener().kongqiList.empty());
    // Neither the speed nor the direction may suffer. The distance check below also rules out a
    // shot that was held up and then sped up again.
    EXPECT_NEAR(shot->GetBody()->GetLinearVelocity().y, 50.0f, 1e-3);
    EXPECT_GT(shot->GetBody()->GetPosition().y, startY + 5.0f);
}

TEST_F(TouchListenerTest, ABlackHoleStopsTheShotDead) {
    placeBubble("hole", 5, 4);
    Shoot* shot = shootAt("blue", 5, 4);
    // The world alone: the board would put the speed back, the rules take the shot away first.
    for (int i = 0; i < 10 && listener().heiDongList.empty(); ++i) {
        board_->getWorld()->Step(1.0f / 60, 12, 1);
    }
    EXPECT_FALSE(listener().heiDongList.empty());
    // Compared with the launch speed of 50 m/s, anything below 1 counts as stopped while leaving
    // room for what the solver adds.
    EXPECT_LT(shot->GetBody()->GetLinearVelocity().Length(), 1.0f);
}

// Here the prop decides the list, not the bubble it meets: the target is the same plain red one
// each time. The fireball is the one prop of the three that stores no landing cell.
TEST_F(TouchListenerTest, PropShotsAreSortedByProp) {
    const struct {
        void (Shoot::*change)();
        TouchListener::ContactList TouchListener::*list;
        bool setsLandingCell;
    } cases[] = {
        {&Shoot::changeToHuoQiu, &TouchListener::huoQiuList, false},
        {&Shoot::changeToZhaDan, &TouchListener::zhaDanList, true},
        {&Shoot::changeToCaiQiu, &TouchListener::caiQiuList, true},
    };
    for (const auto& c : cases) {
        Shoot* target = placeBubble("red", 3, 4);
        Shoot* shot = shootAt("blue", 3, 4);
        (shot->*c.change)();
        board_->setLandingCell(RowColF(-1, -1));
        flyUntilContact();
        const TouchListener::ContactList& list = listener().*c.list;
        ASSERT_FALSE(list.empty());
        EXPECT_TRUE(holds(list, target));
        expectOnlyList(&list, "prop");
        EXPECT_EQ(board_->getLandingCell().row != -1, c.setsLandingCell);
        removeCase(shot, target);
    }
}

TEST_F(TouchListenerTest, ARainbowRecordsOnlyItsFirstContact) {
    // Two bubbles side by side, the rainbow flying up between them touches both in one step.
    placeBubble("red", 3, 4);
    placeBubble("red", 3, 5);
    const engine::Vec2 left = board_->getPosByRowAndCol(3, 4);
    // Columns are 65 pixels apart, so an offset of 32.5 puts the shot exactly between the two
    // bubbles, at the same distance from both.
    Shoot* shot = launchShot("blue", engine::Vec2(left.x + 32.5f, left.y - 100), b2Vec2(0, 50));
    shot->changeToCaiQiu();
    frames(6);
    EXPECT_EQ(listener().caiQiuList.size(), 1u);
    // The skip mark set by the first contact makes the listener pass over the second one.
    EXPECT_TRUE(shot->getIsSkip());
    EXPECT_TRUE(listener().contactList.empty());
}

TEST_F(TouchListenerTest, FallingBubblesPassThroughEachOther) {
    Shoot* a = placeBubble("red", 10, 2);
    Shoot* b = placeBubble("red", 10, 3);
    a->fallBubble();
    b->fallBubble();
    // Gravity and spin are switched off and the random push is overwritten, so a change in speed
    // could only come from the two bubbles touching.
    a->GetBody()->SetGravityScale(0);
    b->GetBody()->SetGravityScale(0);
    a->GetBody()->SetLinearVelocity(b2Vec2(10, 0));
    b->GetBody()->SetLinearVelocity(b2Vec2(-10, 0));
    a->GetBody()->SetAngularVelocity(0);
    b->GetBody()->SetAngularVelocity(0);
    const float ax = a->GetBody()->GetPosition().x;
    frames(30);
    EXPECT_NEAR(a->GetBody()->GetLinearVelocity().x, 10.0f, 1e-3);
    // Thirty frames at 10 m/s are 5 m. The other bubble starts about 2 m away and comes closer, so
    // getting past 4 m means they have crossed.
    EXPECT_GT(a->GetBody()->GetPosition().x, ax + 4.0f);  // went straight through the other
}

TEST_F(TouchListenerTest, AFallingBubbleOnACollectorIsGatheredAndAlsoReachesTheGeneralList) {
    engine::Node* collector = engine::Node::create();
    collector->setTag(50003);
    board_->addChild(collector);
    b2BodyDef def;
    def.position.Set(5, 10);
    // A hand-made body needs a node in its user data, because the listener sorts it by that node's
    // tag.
    def.userData.pointer = reinterpret_cast<uintptr_t>(collector);
    b2Body* body = board_->getWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(3, 0.5f);
    body->CreateFixture(&box, 0);

    Shoot* bubble = placeBubble("red", 12, 2);
    bubble->fallBubble();
    // Moved only after fallBubble has removed the joints, which would otherwise pull the bubble
    // back to its cell. From y 12 it drops onto the box, whose top is at 10.5.
    bubble->GetBody()->SetTransform(b2Vec2(5, 12), 0);
    bubble->GetBody()->SetLinearVelocity(b2Vec2(0, -20));
    for (int i = 0; i < 20 && listener().gatherList.empty(); ++i) {
        frame();
    }
    ASSERT_EQ(listener().gatherList.size(), 1u);
    EXPECT_EQ(TouchListener::nodeOf(listener().gatherList[0].fixtureA), collector);
    // One touch fills two lists, so the general list also holds bubbles that have already been
    // gathered.
    EXPECT_TRUE(holds(listener().contactList, bubble));
}

TEST_F(TouchListenerTest, SideWallsAndTheBottomFieldHaveTheirLists) {
    board_->setBroundBox();
    Shoot* shot = launchShot("blue", engine::Vec2(60, 500), b2Vec2(-50, 0));
    for (int i = 0; i < 10 && listener().wallList.empty(); ++i) {
        frame();
    }
    ASSERT_EQ(listener().wallList.size(), 1u);
    EXPECT_TRUE(holds(listener().wallList, shot));
    EXPECT_FALSE(shot->getIsCollision());  // a wall is not a landing
    EXPECT_TRUE(listener().contactList.empty());

    // The tag alone separates the two pieces: 75682 goes to maoQiuList and 50012 to bucketList.
    // The bodies are otherwise the same.
    for (const int tag : {75682, 50012}) {
        engine::Node* piece = engine::Node::create();
        piece->setTag(tag);
        board_->addChild(piece);
        b2BodyDef def;
        def.position.Set(11, 5);
        def.userData.pointer = reinterpret_cast<uintptr_t>(piece);
        b2Body* body = board_->getWorld()->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 1;
        body->CreateFixture(&circle, 0);
        Shoot* ball = launchShot("red", engine::Vec2(11 * 32, 5 * 32 + 120), b2Vec2(0, -50));
        // Removes what earlier shots left behind, so the count of one below belongs to this ball.
        listener().clearAll();
        for (int i = 0; i < 10 && listener().maoQiuList.empty() && listener().bucketList.empty(); ++i) {
            frame();
        }
        const TouchListener::ContactList& list = tag == 75682 ? listener().maoQiuList : listener().bucketList;
        EXPECT_EQ(list.size(), 1u) << tag;
        EXPECT_TRUE(holds(list, ball)) << tag;
        ball->removeBubble2();
        // The next tag's body is created at the same spot, so this one has to be gone by then. The
        // ball goes first.
        board_->getWorld()->DestroyBody(body);
        frame();
    }
}

TEST_F(TouchListenerTest, AnEndedContactLeavesTheGeneralList) {
    // Whether the shot bounces off or passes, the contact ends once they are apart.
    placeBubble("red", 3, 4);
    shootAt("blue", 3, 4);
    flyUntilContact();
    ASSERT_EQ(listener().contactList.size(), 1u);
    // Copied by value, because the list changes during the following frames and a reference into
    // it could dangle.
    const TouchListener::Contact first = listener().contactList[0];
    frames(10);
    // The list may hold other contacts by now, for instance with a wall. Only the first pair of
    // fixtures must be gone.
    for (const TouchListener::Contact& contact : listener().contactList) {
        EXPECT_FALSE(contact == first);
    }
}

}  // namespace
