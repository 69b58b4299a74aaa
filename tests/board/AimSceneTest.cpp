// Aiming and the ready bubbles in a real game scene: shots fired by touches landing where they
// should, the speed held until the first contact, the aim guide, the swap and its lock, the kind
// check and the last shots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "board/ShotLanding.h"
#include "tests/board/BoardSceneTestSupport.h"

namespace {

using boardscene::BoardSceneTest;

class AimSceneTest : public BoardSceneTest {
protected:
    struct Flight {
        RowCol landed;
        std::vector<float> speeds;  // metres per second after each frame before the first contact
        int wallBounces = 0;
    };

    std::vector<RowCol> occupiedCells() const {
        std::vector<RowCol> cells;
        forEachGridBubble([&cells](Shoot*, int row, int col) { cells.push_back(RowCol(row, col)); });
        return cells;
    }

    // Fires the current bubble with a touch released at `at` and follows it until it is fixed
    // in the grid.
    Flight shootAt(const engine::Vec2& at) {
        Flight flight;
        std::vector<RowCol> before = occupiedCells();
        size_t bubbles = board_->getBubbleList().size();
        Shoot* shot = ready()->getCurrentBubble();
        shot->retain();  // the rules remove it when it lands
        press(at);
        step();
        release(at);
        float lastVx = 0;
        for (int frame = 0; frame < 300 && !shot->getIsCollision(); ++frame) {
            step();
            if (shot->getIsCollision() || !shot->GetBody())
                break;
            b2Vec2 v = shot->GetBody()->GetLinearVelocity();
            flight.speeds.push_back(v.Length());
            if (lastVx != 0 && (v.x > 0) != (lastVx > 0))
                ++flight.wallBounces;
            lastVx = v.x;
        }
        shot->release();
        stepUntil([&] { return board_->getBubbleList().size() == bubbles + 1; }, 60);
        for (const RowCol& cell : occupiedCells()) {
            if (std::find(before.begin(), before.end(), cell) == before.end())
                flight.landed = cell;
        }
        return flight;
    }

    void openReady(int level) {
        openLevel(level);
        // Aiming and landing only: a shot must stay where it lands, so the landing-only rules
        // stand in for the board's rule engine, which would clear the fixtures' groups.
        ShotLanding* landing = ShotLanding::create(board_);
        board_->addChild(landing, 0);
        board_->setRules(landing);
        ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }));
    }

    std::vector<int> visibleDots() const {
        std::vector<int> shown;
        for (size_t i = 0; i < guide()->getDots().size(); ++i) {
            if (guide()->getDots()[i]->isVisible())
                shown.push_back(static_cast<int>(i));
        }
        return shown;
    }

    int shotsLeft() const { return game_->getHud()->getLaveBubbleNum(); }
};

// Level 101: the top row, and row 11 with a gap over the launcher at (365, 445).
TEST_F(AimSceneTest, ShotsLandInTheNearestFreeCellOfTheirFirstContact) {
    struct Case {
        engine::Vec2 touch;
        RowCol cell;
        int wallBounces;
        const char* what;
    };
    const Case kCases[] = {
        {{365, 900}, {1, 5}, 0, "straight up through the gap to the top row"},
        {{265, 900}, {1, 2}, 0, "up and left through the gap"},
        {{600, 900}, {12, 6}, 0, "up and right under row 11"},
        {{700, 560}, {12, 9}, 1, "off the right wall"},
        {{30, 560}, {12, 1}, 1, "off the left wall"},
    };
    for (const Case& c : kCases) {
        srand48(kSeed);
        openReady(101);
        int shots = shotsLeft();

        Flight flight = shootAt(c.touch);

        EXPECT_EQ(flight.landed, c.cell)
            << c.what << ": landed at " << flight.landed.row << "," << flight.landed.col;
        EXPECT_EQ(flight.wallBounces, c.wallBounces) << c.what;
        EXPECT_EQ(shotsLeft(), shots - 1) << c.what;
        ASSERT_FALSE(flight.speeds.empty()) << c.what;
        for (size_t i = 0; i < flight.speeds.size(); ++i)
            EXPECT_NEAR(flight.speeds[i], 50.0f, 1e-3f) << c.what << ", frame " << i;
        engine::Director::destroyInstance();
    }
}

TEST_F(AimSceneTest, TouchesThatDoNotFire) {
    struct Case {
        engine::Vec2 touch;
        bool guideShown;
        const char* what;
    };
    // The launch position is (365, 445).
    const Case kCases[] = {
        {{330, 485}, true, "40 above the launch: the guide shows, nothing fires"},
        {{365 + 300, 445 + 60}, false, "too flat (|dx| / d = 0.98)"},
        {{500, 445}, false, "level with the bubble"},
        {{300, 380}, false, "below the bubble"},
    };
    for (const Case& c : kCases) {
        srand48(kSeed);
        openReady(102);
        Shoot* current = ready()->getCurrentBubble();
        int shots = shotsLeft();

        press(c.touch);
        step(2);
        EXPECT_EQ(guide()->getDrawing(), c.guideShown) << c.what;
        EXPECT_EQ(!visibleDots().empty(), c.guideShown) << c.what;
        release(c.touch);
        step();

        EXPECT_FALSE(guide()->getDrawing()) << c.what;
        EXPECT_TRUE(visibleDots().empty()) << c.what;
        EXPECT_EQ(ready()->getCurrentBubble(), current) << c.what;
        EXPECT_FALSE(current->getIsMoving()) << c.what;
        EXPECT_EQ(shotsLeft(), shots) << c.what;
        engine::Director::destroyInstance();
    }
}

TEST_F(AimSceneTest, GuideStopsBeforeATakenPositionAndMirrorsAtTheWall) {
    struct Case {
        float degrees;  // above the horizontal, to the right
        int lastDot;    // the last dot shown
        const char* what;
    };
    // Level 102: (9, 5) at (392.5, 741) above the launch position (365, 445).
    const Case kCases[] = {
        {90, 4, "straight up: dot 6 falls within 51.5 of (9, 5), so dots 5 on hide"},
        {15, 7, "towards the right wall: dot 7 (raw x 703) is mirrored, dot 8 (x 751) ends the line"},
    };
    for (const Case& c : kCases) {
        srand48(kSeed);
        openReady(102);
        const float a = c.degrees * static_cast<float>(M_PI) / 180;
        const engine::Vec2 ball = launchPoint();
        const engine::Vec2 cue(ball.x + std::cos(a) * 200, ball.y + std::sin(a) * 200);
        press(cue);
        for (int frame = 0; frame < 30; ++frame) {  // phases 2 to 50 and round again
            step();
            std::vector<int> expected;
            for (int i = 0; i <= c.lastDot; ++i)
                expected.push_back(i);
            ASSERT_EQ(visibleDots(), expected) << c.what << ", frame " << frame;
            const float phase = static_cast<float>(guide()->getPhase());
            for (int i : expected) {
                float rawX = ball.x + std::cos(a) * (50 * i + phase);
                float x = rawX > 702 ? 1404 - rawX : rawX;
                engine::Vec2 dot = guide()->getDots()[i]->getPosition();
                EXPECT_NEAR(dot.x, x, 0.01f) << c.what << ", dot " << i << ", phase " << phase;
                EXPECT_NEAR(dot.y, ball.y + std::sin(a) * (50 * i + phase), 0.01f) << c.what << ", dot " << i;
                EXPECT_LE(dot.x, 702) << c.what << ", dot " << i;
            }
        }
        release(engine::Vec2(ball.x, ball.y - 100));
        engine::Director::destroyInstance();
    }
}

TEST_F(AimSceneTest, SwapIsRefusedForHalfASecondAfterTheFirstBubblesAppear) {
    openLevel(101);
    ASSERT_TRUE(stepUntil([this] { return ready()->canPlay(); }));
    Shoot* current = ready()->getCurrentBubble();
    Shoot* next = ready()->getSecondBubble();
    const engine::Vec2 launcher = board_->getLauncher()->getPosition();

    tap(launcher);
    step(12);
    EXPECT_FALSE(ready()->isSwapping());
    EXPECT_EQ(ready()->getCurrentBubble(), current);
    EXPECT_TRUE(effectsPlayed().empty() || effectsPlayed().back() != "voice/switch.ogg");

    step(18);  // 0.5 s after the bubbles appeared
    tap(launcher);
    EXPECT_TRUE(ready()->isSwapping());
    EXPECT_EQ(effectsPlayed().back(), "voice/switch.ogg");
    ASSERT_TRUE(stepUntil([this] { return !ready()->isBusy(); }, 60));
    EXPECT_EQ(ready()->getCurrentBubble(), next);
    EXPECT_EQ(ready()->getFirstBubble(), next);
    EXPECT_EQ(ready()->getSecondBubble(), current);
    EXPECT_EQ(ready()->getSwapPartner(), current);
    EXPECT_FLOAT_EQ(next->getSprite()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(current->getSprite()->getScale(), 0.8f);
    // Each sits, jointed, at the other's place.
    step(30);
    b2Vec2 launch = next->GetBody()->GetPosition();
    EXPECT_NEAR(launch.x * 32, launchPoint().x, 0.5f);
    EXPECT_NEAR(launch.y * 32, launchPoint().y, 0.5f);
    EXPECT_EQ(next->getSprite()->getPosition(), launchPoint());
    EXPECT_EQ(current->getSprite()->getPosition(), board_->getReadyPos(ReadyBubbles::kNextIndex));
}

TEST_F(AimSceneTest, CurrentBubbleOfAKindGoneFromTheLowestRowsIsReplaced) {
    // Level 103: blue only in row 0, red in rows 1 to 7; both kinds may come to the launcher.
    // A red shot lands in row 8, which pushes row 0 out of the eight rows the kinds come from:
    // a blue bubble sliding up then has nothing to match nearby. A seed that deals a red current
    // bubble and a blue next one is looked for, so the test does not hang on one draw.
    bool dealt = false;
    for (long seed = 1; seed < 100 && !dealt; ++seed) {
        srand48(seed);
        openReady(103);
        dealt = ready()->getCurrentBubble()->getBubbleData().key == "red" &&
                ready()->getSecondBubble()->getBubbleData().key == "blue";
        if (!dealt)
            engine::Director::destroyInstance();
    }
    ASSERT_TRUE(dealt);
    Shoot* blue = ready()->getSecondBubble();
    blue->retain();

    shootAt(engine::Vec2(365, 900));
    ASSERT_NE(board_->getBubble(8, 5), nullptr) << "the shot lands under row 7";
    ASSERT_TRUE(stepUntil([this] { return !ready()->isPending() && !ready()->isBusy(); }, 120));

    EXPECT_EQ(Shoot::candidateKinds(board_), std::vector<std::string>{"red"});
    Shoot* current = ready()->getCurrentBubble();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, blue);
    EXPECT_EQ(blue->getParent(), nullptr) << "the blue bubble left the board";
    EXPECT_EQ(current->getBubbleData().key, "red");
    EXPECT_EQ(ready()->getFirstBubble(), current);
    EXPECT_EQ(current->getParent(), board_);
    EXPECT_EQ(current->getZOrder(), ExhibitionMapLayer::kReadyZ);
    EXPECT_EQ(ready()->getSecondBubble()->getBubbleData().key, "red");
    blue->release();
}

TEST_F(AimSceneTest, LastShotsLeaveNoNextBubble) {
    openReady(101);
    game_->getHud()->reduceBubble(shotsLeft() - 2);
    ASSERT_EQ(shotsLeft(), 2);

    shootAt(engine::Vec2(365, 900));
    ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }));
    EXPECT_EQ(shotsLeft(), 1);
    EXPECT_EQ(ready()->getSecondBubble(), nullptr) << "no next bubble with one shot left";
    EXPECT_EQ(ready()->getSwapPartner(), nullptr);
    Shoot* last = ready()->getCurrentBubble();
    tap(board_->getLauncher()->getPosition());
    EXPECT_FALSE(ready()->isSwapping()) << "nothing to swap with";
    EXPECT_EQ(ready()->getCurrentBubble(), last);

    shootAt(engine::Vec2(265, 900));
    EXPECT_EQ(shotsLeft(), 0);
    EXPECT_EQ(ready()->getCurrentBubble(), nullptr);
    // The launcher is empty: frames and touches go on without a ready bubble.
    size_t bubbles = board_->getBubbleList().size();
    press(engine::Vec2(365, 900));
    step(10);
    release(engine::Vec2(365, 900));
    step(10);
    EXPECT_EQ(board_->getBubbleList().size(), bubbles);
    EXPECT_FALSE(guide()->getDrawing());
}

TEST_F(AimSceneTest, SideBarsAreTakenOffTouches) {
    // 768 x 1024 shows 960 design units across; the 720-unit playfield starts at 120.
    openLevel(102, 768, 1024);
    ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }));
    EXPECT_FLOAT_EQ(board_->getPositionX(), 120);
    press(engine::Vec2(120 + 365, 800));
    EXPECT_EQ(guide()->getCuePoint(), engine::Vec2(365, 800));
    EXPECT_TRUE(guide()->getDrawing());
    release(engine::Vec2(120 + 365, 800));
}

// The same level, seed and touches give the same game.
TEST_F(AimSceneTest, ARunReplaysExactly) {
    auto play = [this] {
        srand48(kSeed);
        openReady(103);
        std::vector<std::string> record;
        for (const engine::Vec2& touch :
             {engine::Vec2(365, 900), engine::Vec2(200, 900), engine::Vec2(520, 900)}) {
            shootAt(touch);
            stepUntil([this] { return readyToShoot(); });
            record.push_back(ready()->getCurrentBubble()->getBubbleData().key + "/" +
                             ready()->getSecondBubble()->getBubbleData().key);
        }
        forEachGridBubble([&record](Shoot* bubble, int row, int col) {
            b2Vec2 at = bubble->GetBody() ? bubble->GetBody()->GetPosition() : b2Vec2(0, 0);
            char line[96];
            std::snprintf(line, sizeof line, "%d,%d %s %.6f %.6f", row, col,
                          bubble->getBubbleData().key.c_str(), at.x, at.y);
            record.push_back(line);
        });
        engine::Director::destroyInstance();
        return record;
    };
    std::vector<std::string> first = play();
    std::vector<std::string> second = play();
    EXPECT_EQ(first.size(), 84u + 3 + 3);
    EXPECT_EQ(first, second);
}

}  // namespace
