// Every shipped level played with thirty shots through touches to their end: the rules keep the grid
// and the board's bubble list in step, and the level ends once, whatever the shots hit.
#include <vector>

#include "tests/rules/RulesSceneTestSupport.h"

namespace {

using rulestest::RulesSceneTest;

class ShippedLevelSoakTest : public RulesSceneTest {
protected:
    // Every bubble of the list stands in its own cell, and every occupied cell is listed.
    void expectGridAndListAgree(int level, int shot) {
        int listed = 0;
        for (Shoot* bubble : board_->getBubbleList()) {
            ++listed;
            EXPECT_EQ(at(bubble->getRowIndex(), bubble->getColumnIndex()), bubble)
                << "level " << level << ", shot " << shot;
        }
        EXPECT_EQ(gridCount(), listed) << "level " << level << ", shot " << shot;
    }

    // The touch point of shot `n`: spread over the upper half, some off the side walls.
    static engine::Vec2 aimOf(int n) {
        const float xs[] = {60, 650, 200, 520, 360, 120, 600, 280, 440, 20, 700};
        const float ys[] = {900, 700, 1000, 600, 800};
        return engine::Vec2(xs[n % 11], ys[n % 5]);
    }
};

TEST_F(ShippedLevelSoakTest, ThirtyShotsIntoEveryShippedLevel) {
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        openRulesLevel(level, 30);
        // A touch released while the grid starts to scroll does not fire: attempts, not shots.
        int shot = 0;
        while (hud_.count("gameOver") == 0 && hud_.shotsLeft > 0 && shot < 60) {
            if (!stepUntil([this] { return readyToShoot() || hud_.count("gameOver") > 0; }, 1200)) {
                break;
            }
            if (hud_.count("gameOver") > 0) {
                break;
            }
            const engine::Vec2 at = aimOf(shot);
            press(at);
            step();
            drag(at);
            step();
            release(at);
            ++shot;
            step(30);
            expectGridAndListAgree(level, shot);
        }
        EXPECT_TRUE(stepUntil([this] { return hud_.count("gameOver") > 0; }, 60 * 30)) << "level " << level;
        step(60);
        EXPECT_EQ(hud_.count("gameOver"), 1) << "level " << level;
        EXPECT_EQ(hud_.shotsLeft, 0) << "level " << level;
        expectGridAndListAgree(level, shot);
        engine::Director::destroyInstance();
        hud_ = rulestest::RulesHud();
    }
}

}  // namespace
