// Special bubbles and props on small boards: lightning, black holes, gems, fireball, bomb,
// rainbow, and the cues of the bottom field's contacts.
#include <vector>

#include "tests/rules/RulesSceneTestSupport.h"

namespace {

using rulestest::RulesSceneTest;

// Plays special bubbles and props on small numbered boards and checks the cells, the bubbles'
// state flags and the calls recorded in hud_ and field_. Some tests send a real shot through
// shootAt or fireAt. Others push fixture pairs into the touch listener's lists and call
// rules_->contactStep themselves, which fixes exactly what one frame has to resolve. A prop has to
// be armed before fireAt, because arming changes the bubble still sitting at the launcher. Bubbles
// that are inspected after removal are held in a RefPtr taken beforehand, since the grid gives
// them up.
class SpecialBubbleSceneTest : public RulesSceneTest {
protected:
    // Puts a prop on the bubble at the launcher, as the HUD's prop buttons do.
    void armCurrent(void (Shoot::*prop)()) {
        // The prop acts on the launcher's current bubble, so the launcher must be ready first.
        // When 1200 steps are not enough, the assertion leaves only this helper and the calling
        // test runs on.
        ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 1200));
        (ready()->getCurrentBubble()->*prop)();
    }
};

TEST_F(SpecialBubbleSceneTest, ALightningBubbleThatLosesItsHoldClearsItsRow) {
    openRulesLevel(204);
    // The references are taken before the shot because the cells are emptied by it, and the flags
    // of the removed bubbles are read afterwards.
    engine::RefPtr<Shoot> lightning(at(11, 6));
    engine::RefPtr<Shoot> blue(at(11, 8));
    engine::RefPtr<Shoot> yellow(at(12, 8));

    shootAt(RowCol(12, 5));

    EXPECT_TRUE(lightning->getIsWaitRemove() || lightning->getIsRemoving()) << "it pops instead of falling";
    EXPECT_FALSE(lightning->getIsfall());
    EXPECT_TRUE(blue->getIsWaitRemove()) << "the row goes with it, held or not";
    EXPECT_TRUE(yellow->getIsfall()) << "what hung from the row falls in the same call";
    for (int col = 0; col < 10; ++col) {
        EXPECT_EQ(at(11, col), nullptr) << col;
    }
    // Row 10 is still in place, so the lightning takes its own row 11 and what hangs below, but
    // nothing above.
    EXPECT_EQ(keyAt(10, 8), "green");
    EXPECT_EQ(keyAt(10, 5), "green");
}

// A lightning bubble far above the lowest row has no body. Released, it gets one and goes off
// with its row; before, it kept its cell and the fall search found it again without end.
TEST_F(SpecialBubbleSceneTest, AReleasedLightningBubbleWithoutBodyGoesOffAndLeavesItsCell) {
    openRulesLevel(211, 0);
    engine::RefPtr<Shoot> lightning(at(1, 6));
    // With a body the bubble would take the ordinary path and the test would pass without touching
    // the case it is for.
    ASSERT_EQ(lightning->GetBody(), nullptr) << "the fixture must hold it without a body";

    // The release is called directly, without a shot, so the result depends on nothing but the
    // board.
    rules_->completiong();

    EXPECT_EQ(at(1, 6), nullptr);
    EXPECT_TRUE(lightning->getIsWaitRemove() || lightning->getIsRemoving());
    EXPECT_EQ(gridCount(), 0) << "everything is released";
}

TEST_F(SpecialBubbleSceneTest, ABlackHoleSwallowsTwoShotsAndPopsOnTheThird) {
    openRulesLevel(205);
    engine::RefPtr<Shoot> hole(at(11, 5));
    // The count includes the hole. It stays the same over two swallowed shots and ends one lower,
    // which means the hole left and the third shot was not fixed either.
    const int before = gridCount();

    for (int shot = 1; shot <= 2; ++shot) {
        shootAt(RowCol(12, 5));
        step(2);
        EXPECT_EQ(gridCount(), before) << "shot " << shot << " is swallowed, not fixed";
        EXPECT_EQ(at(11, 5), hole.get());
        // The counter reads 2 after the first shot and 1 after the second, and the third shot ends
        // it.
        EXPECT_EQ(hole->getLefe(), 3 - shot);
    }
    EXPECT_EQ(hud_.count("addScore"), 0) << "a swallowed shot scores nothing";

    shootAt(RowCol(12, 5));
    // The score arrives some frames after the contact, so up to 60 steps are allowed. The result
    // of the wait is not checked here, but the score comparison below fails if nothing came.
    stepUntil([this] { return hud_.count("addScore") > 0; }, 60);

    EXPECT_EQ(at(11, 5), nullptr);
    EXPECT_EQ(hud_.valuesOf("addScore"), std::vector<int>{300});
    EXPECT_EQ(hud_.count("musicBlackHoleBlast"), 1);
    EXPECT_EQ(gridCount(), before - 1);
}

// In a frame in which a black hole swallows a shot, the general list waits for the next frame.
TEST_F(SpecialBubbleSceneTest, ASwallowLeavesTheOtherShotContactsForTheNextFrame) {
    openRulesLevel(205);
    // Builds a red shot with a body but without the launcher. Its cell (-1, -1) lies outside the
    // grid, and the returned reference keeps it readable once the rules have taken it off.
    auto flying = [this] {
        Shoot* shot = Shoot::create(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("red"), board_);
        shot->initBody(board_->getWorld(), board_->getSecondAnchorBody(), RowCol(-1, -1), false, 1);
        board_->addChild(shot, ExhibitionMapLayer::kReadyZ);
        return engine::RefPtr<Shoot>(shot);
    };
    engine::RefPtr<Shoot> swallowed = flying();
    engine::RefPtr<Shoot> other = flying();
    TouchListener* listener = board_->getListener();
    // The pair for the hole's list has the shot's fixture first and the hole's second. Filing it
    // by hand puts both contacts into the same frame, which real flights would rarely do.
    listener->heiDongList.push_back(
        {swallowed->GetBody()->GetFixtureList(), at(11, 5)->GetBody()->GetFixtureList()});
    listener->contactList.push_back(
        {other->GetBody()->GetFixtureList(), at(10, 5)->GetBody()->GetFixtureList()});
    // No aiming took place, so the landing cell for the second shot is set here. It has to last
    // over both contactStep calls, as it is used in the second.
    board_->setLandingCell(RowColF(11, 4));

    rules_->contactStep(0);

    EXPECT_TRUE(swallowed->getIsRemoving());
    EXPECT_EQ(listener->contactList.size(), 1u) << "left untouched";
    EXPECT_EQ(at(11, 4), nullptr);

    // The hole's list is empty by now, so this call reaches the general list and fixes the red
    // bubble at (11, 4).
    rules_->contactStep(0);

    EXPECT_TRUE(other->getIsRemoving());
    EXPECT_EQ(keyAt(11, 4), "red") << "resolved one frame later";
    EXPECT_TRUE(listener->contactList.empty());
}

TEST_F(SpecialBubbleSceneTest, AShotOfTheGemsColourBreaksItAnotherColourRecoloursIt) {
    struct Case {
        int level;
        bool breaks;
    };
    // The same shot is played on two boards: on 206 it has the gem's colour, on 207 it does not.
    for (const Case& c : {Case{206, true}, Case{207, false}}) {
        openRulesLevel(c.level);
        engine::RefPtr<Shoot> gem(at(10, 5));

        shootAt(RowCol(12, 5));

        if (c.breaks) {
            EXPECT_TRUE(gem->getIsWaitRemove() || gem->getIsRemoving()) << c.level;
            // The list holds the six cells around (10, 5), then the gem's own cell, then the cell
            // the shot aimed at, so neither the gem nor the shot may remain.
            for (const RowCol& part : {RowCol(10, 4), RowCol(10, 6), RowCol(9, 4), RowCol(9, 5),
                                       RowCol(11, 4), RowCol(11, 5), RowCol(10, 5), RowCol(12, 5)}) {
                EXPECT_EQ(at(part.row, part.col), nullptr) << part.row << "," << part.col;
            }
            EXPECT_EQ(keyAt(8, 5), "green");
        } else {
            // The same object must still be in the cell. Comparing pointers also catches a gem
            // that was replaced by a new one of the right colour.
            EXPECT_EQ(at(10, 5), gem.get()) << c.level;
            EXPECT_EQ(gem->getBubbleData().gemColor, 4) << "the gem takes the shot's colour";
            EXPECT_EQ(keyAt(11, 4), "gem");
            // The shot stays in the grid and clears its own group with the two blue bubbles.
            EXPECT_EQ(hud_.valuesOf("gameComb"), std::vector<int>{1});
            EXPECT_EQ(at(12, 5), nullptr);
            EXPECT_EQ(at(12, 4), nullptr);
            EXPECT_EQ(at(12, 6), nullptr);
        }
        // Each case needs a new director and an empty HUD record. Otherwise calls recorded on
        // board 206 would be counted in the gameComb check of board 207.
        engine::Director::destroyInstance();
        hud_ = rulestest::RulesHud();
    }
}

// A bubble fixed next to a gem part clears its group; the gem then only takes its colour and
// the shot is not judged a second time (before, a false miss followed the clear).
TEST_F(SpecialBubbleSceneTest, AClearNextToAGemPartIsNotFollowedByAMiss) {
    openRulesLevel(213);
    engine::RefPtr<Shoot> gem(at(12, 3));

    shootAt(RowCol(12, 5));

    // The clear must be reported once and the combo must still stand at 1 afterwards. Checking the
    // removed cells alone would not show a second verdict on the same shot.
    EXPECT_EQ(hud_.valuesOf("gameComb"), std::vector<int>{1});
    EXPECT_EQ(hud_.count("musicShotNotRemove"), 0);
    EXPECT_EQ(field_.deleted, 0);
    EXPECT_EQ(rules_->getComboCount(), 1);
    EXPECT_EQ(gem->getBubbleData().gemColor, 1) << "recoloured by the red shot";
    EXPECT_EQ(at(12, 3), gem.get());
}

TEST_F(SpecialBubbleSceneTest, AFireballPopsThreeBubblesOnItsWayAndBurstsAtAGem) {
    openRulesLevel(208);
    engine::RefPtr<Shoot> hanging(at(12, 6));
    engine::RefPtr<Shoot> gem(at(8, 5));
    // Arming comes before firing, since fireAt sends off whatever the launcher holds at that
    // moment.
    armCurrent(&Shoot::changeToHuoQiu);
    Shoot* fireball = fireAt(RowCol(12, 5));
    // The fireball is polled until it bursts and may be released in that very step, so the test
    // keeps its own reference.
    engine::RefPtr<Shoot> keep(fireball);

    ASSERT_TRUE(stepUntil([&fireball] { return fireball->getIsRemoving(); }, 120)) << "it bursts";

    // The three pops are rows 12, 11 and 10 of column 5. The gem stands next on that line, and the
    // green bubble at (6, 5) behind it stays.
    for (const RowCol& cell : {RowCol(12, 5), RowCol(11, 5), RowCol(10, 5)}) {
        EXPECT_EQ(at(cell.row, cell.col), nullptr) << cell.row << "," << cell.col;
    }
    EXPECT_TRUE(hanging->getIsfall()) << "what hung only from the three falls";
    EXPECT_EQ(at(8, 5), gem.get()) << "the gem stops it and stays";
    EXPECT_FALSE(gem->getIsWaitRemove());
    EXPECT_EQ(keyAt(6, 5), "green");
}

TEST_F(SpecialBubbleSceneTest, ABombPopsItsNeighboursAndSparesGems) {
    openRulesLevel(209);
    armCurrent(&Shoot::changeToZhaDan);
    Shoot* bomb = fireAt(RowCol(12, 4));
    engine::RefPtr<Shoot> keep(bomb);
    ASSERT_TRUE(stepUntil([&bomb] { return bomb->getIsRemoving(); }, 120)) << "it bursts";

    // For a landing cell in row 12 the upper neighbours have the same column and the one before
    // it. For (12, 4) these are (11, 3) and (11, 4), which leaves (11, 5) out.
    for (const RowCol& cell : {RowCol(12, 5), RowCol(11, 3), RowCol(11, 4)}) {
        EXPECT_EQ(at(cell.row, cell.col), nullptr) << cell.row << "," << cell.col;
    }
    EXPECT_EQ(keyAt(12, 3), "gem") << "a gem part next to the bomb is spared";
    EXPECT_EQ(keyAt(12, 2), "gem");
    EXPECT_EQ(keyAt(11, 5), "blue") << "not a neighbour of the landing cell";
    EXPECT_EQ(at(12, 4), nullptr) << "the bomb is never fixed";
    EXPECT_EQ(hud_.count("musicBombExplode"), 1);
}

TEST_F(SpecialBubbleSceneTest, ARainbowPopsItsKindOnlyUpToTenRowsAboveTheLowest) {
    openRulesLevel(210);
    // The reach is counted from this row: 14 - 10 = 4, so row 4 still pops and row 3 does not.
    // Another lowest row would make the checks below meaningless.
    ASSERT_EQ(board_->getScroller()->getLowestRow(), 14);
    armCurrent(&Shoot::changeToCaiQiu);
    Shoot* rainbow = fireAt(RowCol(15, 5));
    engine::RefPtr<Shoot> keep(rainbow);
    // The flag polled here is getIsRemove, not the getIsRemoving that the fireball and bomb tests
    // wait for.
    ASSERT_TRUE(stepUntil([&rainbow] { return rainbow->getIsRemove(); }, 120)) << "it bursts";

    EXPECT_EQ(at(14, 5), nullptr) << "the touched bubble";
    EXPECT_EQ(at(4, 6), nullptr) << "row 4 is ten rows above the lowest";
    EXPECT_EQ(keyAt(3, 6), "red") << "row 3 is out of reach";
    EXPECT_EQ(keyAt(0, 0), "red");
    EXPECT_EQ(keyAt(13, 5), "green") << "other kinds stay";
}

// A bomb or rainbow that touches a row-0 bubble and the ceiling in one step is resolved once:
// one burst, never a second from a shot already taken off.
TEST_F(SpecialBubbleSceneTest, APropTouchingTheCeilingAndARowZeroBubbleBurstsOnce) {
    for (void (Shoot::*prop)() : {&Shoot::changeToZhaDan, &Shoot::changeToCaiQiu}) {
        openRulesLevel(212);
        Shoot* shot = ready()->getCurrentBubble();
        engine::RefPtr<Shoot> keep(shot);
        (shot->*prop)();
        // Off the launcher as a fired shot leaves it (the next bubble moves up).
        ready()->createReadyBubble();
        // Placed just below the ceiling and within reach of (0, 4), moving up.
        const engine::Vec2 cell = cellPoint(RowCol(0, 4));
        const float ceilingBottom = board_->getCeilingBody()->GetPosition().y * grid::kPtm - 16;
        shot->removeJoint();
        shot->playMoving();
        const engine::Vec2 start(cell.x + 40, ceilingBottom - 16);
        shot->GetBody()->SetTransform(b2Vec2(start.x / grid::kPtm, start.y / grid::kPtm), 0);
        shot->getSprite()->setPosition(start);
        shot->GetBody()->SetLinearVelocity(b2Vec2(0, 5));
        const int bursts = hud_.count("showRemoveBubble");
        step();
        EXPECT_EQ(hud_.count("showRemoveBubble") - bursts, 1) << "one burst";
        engine::Director::destroyInstance();
        hud_ = rulestest::RulesHud();
    }
}

TEST_F(SpecialBubbleSceneTest, SeveralWallOrBucketContactsInOneFrameGiveOneCueEach) {
    struct Case {
        int walls, buckets;
    };
    openRulesLevel(201);
    TouchListener* listener = board_->getListener();
    // The pairs cover walls alone, buckets alone and both at once. With 2 walls and 4 buckets the
    // expected cues are 1 and 1, not 2 and 4.
    for (const Case& c : {Case{3, 0}, Case{0, 2}, Case{2, 4}}) {
        hud_.calls.clear();
        // Blank contacts are enough, because the cue depends on whether the list has entries and
        // not on their fixtures.
        listener->wallList.assign(c.walls, TouchListener::Contact{});
        listener->bucketList.assign(c.buckets, TouchListener::Contact{});

        rules_->contactStep(0);

        EXPECT_EQ(hud_.count("musicBubbleHitWall"), c.walls > 0 ? 1 : 0) << c.walls << " walls";
        EXPECT_EQ(hud_.count("musicCollodeBucket"), c.buckets > 0 ? 1 : 0) << c.buckets << " buckets";
        // A list left filled would sound the same cue again in the next frame.
        EXPECT_TRUE(listener->wallList.empty());
        EXPECT_TRUE(listener->bucketList.empty());
    }
}

// Only the first pending bubble-fuzzball contact of a frame is scored, whichever fixture the
// fuzzball is.
TEST_F(SpecialBubbleSceneTest, TheFirstFuzzballContactOfAFrameIsScored) {
    openRulesLevel(201);
    engine::Node* fuzzball = engine::Node::create();
    // A contact carries only fixtures. The node is reached through the body's user data and told
    // apart by this tag, so both have to be set.
    fuzzball->setTag(75682);
    board_->addChild(fuzzball);
    b2BodyDef def;
    def.userData.pointer = reinterpret_cast<uintptr_t>(fuzzball);
    b2Body* body = board_->getWorld()->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1;
    b2Fixture* holder = body->CreateFixture(&circle, 0);
    b2Fixture* first = at(11, 5)->GetBody()->GetFixtureList();
    b2Fixture* second = at(11, 4)->GetBody()->GetFixtureList();
    TouchListener* listener = board_->getListener();
    // Two contacts wait in one frame, with the fuzzball second in the first pair and first in the
    // other. Only one hit may be counted.
    listener->maoQiuList.push_back({first, holder});
    listener->maoQiuList.push_back({holder, second});

    rules_->contactStep(0);
    EXPECT_EQ(field_.fuzzballHits, 1);
    // This time the pair that leads the frame has the fuzzball first, so the count going from 1 to
    // 2 shows that the order within a pair does not matter.
    listener->maoQiuList.push_back({holder, second});
    rules_->contactStep(0);
    EXPECT_EQ(field_.fuzzballHits, 2);
    EXPECT_TRUE(listener->maoQiuList.empty());
}

// A falling bubble that touches two collector fixtures in one step, or comes back within the
// 0.1 s it takes to leave, is scored once.
TEST_F(SpecialBubbleSceneTest, AFallingBubbleIsScoredOnceByTheCollectors) {
    openRulesLevel(201);
    engine::Node* collector = engine::Node::create();
    collector->setTag(50001);
    board_->addChild(collector);
    b2BodyDef def;
    def.userData.pointer = reinterpret_cast<uintptr_t>(collector);
    b2Body* body = board_->getWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    // Both fixtures belong to one body and so to one collector node, which makes a double touch in
    // a single step possible.
    b2Fixture* left = body->CreateFixture(&box, 0);
    b2Fixture* right = body->CreateFixture(&box, 0);
    Shoot* bubble = at(11, 5);
    engine::RefPtr<Shoot> keep(bubble);
    rules_->FallBall({RowCol(11, 5)});
    ASSERT_TRUE(bubble->getIsfall());
    // The fixture is read after FallBall, so it is the one the bubble has while falling.
    b2Fixture* falling = bubble->GetBody()->GetFixtureList();

    TouchListener* listener = board_->getListener();
    listener->gatherList.push_back({left, falling});
    listener->gatherList.push_back({right, falling});
    rules_->contactStep(0);
    listener->gatherList.push_back({left, falling});  // bounced back in before it left
    rules_->contactStep(0);

    // Three contacts in two frames leave a single entry, which is the collector's tag.
    EXPECT_EQ(field_.tubes, std::vector<int>{50001});
    // Ten frames outlast the 0.1 s at 60 frames a second, as they take about 0.17 s.
    step(10);
    EXPECT_EQ(bubble->getParent(), nullptr) << "it leaves 0.1 s after it was caught";
}

}  // namespace
