// The board's scrolling in a real game scene: the level build, the opening scroll-in and the
// hand-over to play, the band that keeps the lowest bubble in view, and bodies only for the
// lowest 13 rows.
#include <string>
#include <vector>

#include "tests/board/BoardSceneTestSupport.h"

namespace {

using boardscene::BoardSceneTest;

class ScrollSceneTest : public BoardSceneTest {
protected:
    // The grid has stood still for a second. The springs carry on wobbling (they have no
    // damping), and a wobble past the band's edge may still move the grid by a step or two.
    bool settle() {
        int still = 0;
        for (int frame = 0; frame < 1200 && still < 60; ++frame) {
            step();
            still = scroller()->getIsScrolling() ? 0 : still + 1;
        }
        return still >= 60;
    }

    int gridBubbles() const {
        int count = 0;
        forEachGridBubble([&count](Shoot*, int, int) { ++count; });
        return count;
    }
};

TEST_F(ScrollSceneTest, BandFollowsTheScreenShape) {
    struct Case {
        int width, height;
        int lower, upper;
    };
    // 720 x 1280 is tall (0.5 of the height); 768 x 1024 shows 960 x 1280 design units (0.6).
    const Case kCases[] = {{720, 1280, 610, 670}, {768, 1024, 738, 798}};
    for (const Case& c : kCases) {
        openLevel(101, c.width, c.height);
        EXPECT_EQ(scroller()->getLowerThreshold(), c.lower) << c.width << "x" << c.height;
        EXPECT_EQ(scroller()->getUpperThreshold(), c.upper) << c.width << "x" << c.height;
        engine::Director::destroyInstance();
    }
}

TEST_F(ScrollSceneTest, LevelBuildSkipsEntriesOutsideTheGridOrOnATakenCell) {
    openLevel(107);

    EXPECT_EQ(gridBubbles(), 2);
    EXPECT_EQ(board_->getBubbleList().size(), 2u);
    ASSERT_NE(board_->getBubble(0, 0), nullptr);
    EXPECT_EQ(board_->getBubble(0, 0)->getBubbleData().key, "red") << "the first entry keeps its cell";
    ASSERT_NE(board_->getBubble(11, 4), nullptr);
    EXPECT_EQ(board_->getBubble(11, 4)->getRowCol(), RowCol(11, 4));
    for (const char* cell :
         {"row 0, column 0", "row 200, column 0", "row -1, column 3", "row 1, column 10", "row 0, column 11"})
        EXPECT_TRUE(logged(std::string("Level 107: bubble at ") + cell)) << cell;
}

TEST_F(ScrollSceneTest, ScrollInHandsOverAndStartsPlayHalfASecondLater) {
    openLevel(104);
    // The lowest of 17 rows starts far below the band: the grid slides in fast, without bodies.
    EXPECT_FALSE(scroller()->getIsStarted());
    EXPECT_TRUE(scroller()->getIsScrolling());
    EXPECT_FLOAT_EQ(scroller()->getSpeed(), 0.3f);
    EXPECT_LT(scroller()->getLowestHeight(), scroller()->getLowerThreshold());
    forEachGridBubble([](Shoot* bubble, int row, int col) {
        EXPECT_EQ(bubble->GetBody(), nullptr) << row << "," << col;
        EXPECT_TRUE(bubble->getSprite()->isVisible()) << row << "," << col;
    });

    float lastOffset = board_->getScrollOffset();
    int frames = 0;
    while (!scroller()->getIsStarted() && frames < 200) {
        step();
        ++frames;
        if (!scroller()->getIsStarted()) {
            EXPECT_GT(board_->getScrollOffset(), lastOffset) << "frame " << frames;
            EXPECT_EQ(board_->getWallBody(), nullptr);
        }
        lastOffset = board_->getScrollOffset();
    }
    ASSERT_TRUE(scroller()->getIsStarted());
    // 347 up to 610 at 9.6 units a frame.
    EXPECT_GE(frames, 27);
    EXPECT_LE(frames, 30);
    EXPECT_GE(scroller()->getLowestHeight(), scroller()->getLowerThreshold());
    EXPECT_FALSE(scroller()->getIsScrolling());
    EXPECT_FLOAT_EQ(scroller()->getSpeed(), 0.1f);
    EXPECT_NE(board_->getWallBody(), nullptr);
    EXPECT_NE(board_->getBubble(16, 0)->GetBody(), nullptr);
    EXPECT_FALSE(ready()->canPlay());
    EXPECT_EQ(ready()->getCurrentBubble(), nullptr);

    step(29);
    EXPECT_FALSE(ready()->canPlay()) << "29 frames after the hand-over";
    EXPECT_EQ(ready()->getCurrentBubble(), nullptr);
    step();
    EXPECT_TRUE(ready()->canPlay()) << "0.5 s after the hand-over";
    ASSERT_NE(ready()->getCurrentBubble(), nullptr);
    ASSERT_NE(ready()->getSecondBubble(), nullptr);
    EXPECT_EQ(ready()->getSwapPartner(), ready()->getSecondBubble());
}

TEST_F(ScrollSceneTest, AFingerSpeedsTheScrollInUpAndLiftingItSlowsItDown) {
    openLevel(104);
    press(engine::Vec2(360, 900));
    EXPECT_FLOAT_EQ(scroller()->getSpeed(), 0.3f * 5.5f);
    float before = board_->getAnchorBody()->GetPosition().y;
    step();
    EXPECT_NEAR(board_->getAnchorBody()->GetPosition().y - before, 1.65f, 1e-4f);
    release(engine::Vec2(360, 900));
    EXPECT_FLOAT_EQ(scroller()->getSpeed(), 0.1f);
}

TEST_F(ScrollSceneTest, OnlyTheLowest13RowsHaveBodies) {
    openLevel(104);
    ASSERT_TRUE(stepUntil([this] { return scroller()->getIsStarted(); }));
    step();
    ASSERT_EQ(scroller()->getLowestRow(), 16);
    forEachGridBubble([](Shoot* bubble, int row, int col) {
        bool kept = row >= 16 - 12;
        EXPECT_EQ(bubble->GetBody() != nullptr, kept) << row << "," << col;
        EXPECT_EQ(bubble->getIsSleep(), !kept) << row << "," << col;
        EXPECT_EQ(bubble->getIsShow(), kept) << row << "," << col;
    });

    // The lowest row goes (as after a pop): row 3 comes within 12 rows and gets its body back.
    for (int col = 0; col < 11; ++col)
        removeFromBoard(board_->getBubble(16, col));
    step();
    EXPECT_EQ(scroller()->getRollShow()->getLowestRow(), 15);
    for (int col = 0; col < 10; ++col) {
        EXPECT_NE(board_->getBubble(3, col)->GetBody(), nullptr) << col;
        EXPECT_FALSE(board_->getBubble(3, col)->getIsSleep()) << col;
    }
    EXPECT_EQ(board_->getBubble(2, 0)->GetBody(), nullptr);
}

// Where the band leaves the grid once play has started, by the lowest bubble's start.
TEST_F(ScrollSceneTest, GridMovesBackIntoTheBand) {
    struct Case {
        int level;
        const char* what;
    };
    const Case kCases[] = {
        {101, "lowest bubble in the band: nothing moves"},
        {105, "lowest bubble above the band: down until it is inside"},
        {106, "top row only: down until the grid's top meets the upper panel"},
    };
    for (const Case& c : kCases) {
        srand48(kSeed);
        openLevel(c.level);
        ASSERT_TRUE(stepUntil([this] { return scroller()->getIsStarted(); })) << c.what;
        ASSERT_TRUE(settle()) << c.what;
        float offset = board_->getScrollOffset();
        float lowest = scroller()->getLowestHeight();
        // The panel of the HUD layout is 150 high; the grid stops at the first frame past -180.
        const float kPanelLimit = -(150 + 30);
        const float kFrameMove = 3.2f;
        switch (c.level) {
            case 101:
                EXPECT_FLOAT_EQ(offset, 0) << c.what;
                break;
            case 105:
                EXPECT_LE(lowest, scroller()->getUpperThreshold()) << c.what;
                EXPECT_GE(lowest, scroller()->getLowerThreshold()) << c.what;
                EXPECT_GT(offset, kPanelLimit) << c.what;
                break;
            case 106:
                EXPECT_LE(offset, kPanelLimit) << c.what;
                EXPECT_GT(offset, kPanelLimit - kFrameMove - 0.01f) << c.what;
                EXPECT_GT(lowest, scroller()->getUpperThreshold()) << c.what;
                break;
        }
        EXPECT_FALSE(scroller()->getIsScrolling()) << c.what;
        engine::Director::destroyInstance();
    }
}

}  // namespace
