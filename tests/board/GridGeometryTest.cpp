/*
 * Checks the arithmetic of the staggered bubble grid, first through free functions and the store
 * with plain numbers, then through a live board whose bubbles and scroll offset take part. The
 * grid has 200 rows; even rows hold 11 cells, and odd rows hold 10, shifted right by half of the
 * 65 unit column width. The same layout underlies the neighbour order, the cell centres, the
 * search for the nearest empty cell and the refusal of bad level entries, so a change to it shows
 * up in several tests at once.
 */
#include "board/GridGeometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/BoardTestSupport.h"
#include "board/GridStore.h"

namespace {

TEST(GridGeometryTest, ValidCellsFollowTheRowWidths) {
    // The cases sit on both sides of each limit: column 10 exists in even rows only, and row 199
    // is the last, an odd one that ends at column 9.
    const struct {
        int row, col;
        bool valid;
    } cases[] = {
        {0, 0, true},   {0, 10, true},   {0, 11, false},  {1, 9, true},   {1, 10, false},
        {199, 9, true}, {198, 10, true}, {200, 0, false}, {-1, 0, false}, {0, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
    }
}

TEST(GridGeometryTest, NeighboursComeInTheFixedOrder) {
    // The order is left, right, above and below in the same column, then above and below in the
    // neighbouring column. That column is one less for even rows and one more for odd rows: (2, 5)
    // ends with column 4, (3, 0) with column 1. Cells outside the grid are left out without
    // disturbing the order of the rest.
    const struct {
        int row, col;
        std::vector<RowCol> expected;
    } cases[] = {
        {0, 0, {{0, 1}, {1, 0}}},
        {1, 9, {{1, 8}, {0, 9}, {2, 9}, {0, 10}, {2, 10}}},
        {2, 5, {{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}},
        {3, 0, {{3, 1}, {2, 0}, {4, 0}, {2, 1}, {4, 1}}},
        {199, 0, {{199, 1}, {198, 0}, {198, 1}}},
        {0, 10, {{0, 9}, {1, 10 - 1}}},
        {1, 10, {}},  // not a cell
        {-1, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<RowCol> out;
        GetAround(c.row, c.col, out);
        // Stops here on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(out.size(), c.expected.size()) << c.row << "," << c.col;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i], c.expected[i]) << c.row << "," << c.col << " #" << i;
        }
    }
}

TEST(GridGeometryTest, NeighboursAreAppendedToWhatTheListHolds) {
    std::vector<RowCol> out{{7, 7}};
    // The corner adds its two neighbours behind the entry already there; GetAround does not clear
    // the list, so a caller that wants a fresh one must empty it first.
    GetAround(0, 0, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], RowCol(7, 7));
}

TEST(GridGeometryTest, CellCentresAreComputedInDoubleAndRoundedAtTheEnd) {
    // The distance between rows, about 56.27. It is less than 65 because the bubbles of one row
    // nest between those of the next.
    const double step = 65 * 0.8657598394923444;
    // Columns start at x = 35 in even rows and 67.5 in odd ones, so (7, 3) lies at 67.5 + 3 * 65 =
    // 262.5. Height is measured down from the top and the scroll is added: (4, 2) gives 1500 -
    // 32.5 - 225.1 - 123.25, about 1119.15.
    const struct {
        int row, col;
        double height, scroll;
        double x, y;
    } cases[] = {
        {0, 0, 1280, 0, 35, 1280 - 32.5},
        {0, 10, 1280, 0, 685, 1280 - 32.5},
        {1, 0, 1280, 0, 67.5, 1280 - 32.5 - step},
        {1, 9, 1280, 0, 652.5, 1280 - 32.5 - step},
        {7, 3, 1280, 0, 67.5 + 195, 1280 - 32.5 - 7 * step},
        {199, 9, 1280, 0, 652.5, 1280 - 32.5 - 199 * step},
        {4, 2, 1500, -123.25, 165, 1500 - 32.5 - 4 * step - 123.25},
    };
    for (const auto& c : cases) {
        float x = 0;
        float y = 0;
        grid::cellCentre(c.row, c.col, c.height, c.scroll, &x, &y);
        // Compared exactly on purpose: rounding to float before the last step could change the
        // final digit, above all in far rows such as 199.
        EXPECT_EQ(x, static_cast<float>(c.x)) << c.row << "," << c.col;
        EXPECT_EQ(y, static_cast<float>(c.y)) << c.row << "," << c.col;
    }
}

TEST(GridGeometryTest, TheStoreRefusesCellsOutsideTheGrid) {
    GridStore<int> store;
    int item = 1;
    EXPECT_TRUE(store.set(2, 10, &item));
    EXPECT_EQ(store.at(2, 10), &item);
    EXPECT_FALSE(store.set(1, 10, &item));  // slot 10 of an odd row
    EXPECT_FALSE(store.set(200, 0, &item));
    EXPECT_FALSE(store.set(-1, 3, &item));
    // Reading outside the grid answers null, the same as an empty cell, so callers need no range
    // check before asking.
    EXPECT_EQ(store.at(200, 0), nullptr);
    EXPECT_EQ(store.at(-5, -5), nullptr);
    store.clearIf(2, 10, &item);
    EXPECT_EQ(store.at(2, 10), nullptr);
}

// --- the board's geometry ---

class BoardGeometryTest : public boardtest::BoardTest {};

TEST_F(BoardGeometryTest, CellCentresIncludeTheScrollOffset) {
    EXPECT_EQ(board_->getPosByRowAndCol(0, 0), engine::Vec2(35, 1280 - 32.5f));
    // A positive offset raises the centre: 1280 - 32.5 - 56.27 + 100.5 is about 1291.73.
    board_->setScrollOffset(100.5f);
    EXPECT_EQ(board_->getPosByRowAndCol(1, 0),
              engine::Vec2(67.5f, static_cast<float>(1280 - 32.5 - 65 * 0.8657598394923444 + 100.5)));
}

TEST_F(BoardGeometryTest, NearestEmptyCellAndItsTies) {
    const engine::Vec2 c00 = board_->getPosByRowAndCol(0, 0);
    const engine::Vec2 c01 = board_->getPosByRowAndCol(0, 1);
    const engine::Vec2 c10 = board_->getPosByRowAndCol(1, 0);
    // The midpoint 67.5 is cut to 67, which is 32 from (0, 0) and 33 from (0, 1). For the far
    // point, x = 360 lies 32.5 from both 327.5 and 392.5, a true tie.
    const struct {
        const char* what;
        int x, y;
        RowCol expected;
    } cases[] = {
        {"on a centre", static_cast<int>(c01.x), static_cast<int>(c01.y), {0, 1}},
        {"just left of the midpoint of (0,0) and (0,1)",
         static_cast<int>((c00.x + c01.x) / 2),
         static_cast<int>(c00.y),
         {0, 0}},
        {"far below, midway between (199,4) and (199,5): the later cell", 360, -100000, {199, 5}},
        {"near (1,0)", static_cast<int>(c10.x), static_cast<int>(c10.y) + 2, {1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board_->GetRowColByPos(c.x, c.y).toRowCol(), c.expected) << c.what;
    }
}

TEST_F(BoardGeometryTest, ATieBetweenTwoEmptyCellsGoesToTheLaterCell) {
    // With (0,1), (1,0) and (1,1) taken, the point on row 0 at x = 100 is 65 from both (0,0)
    // and (0,2).
    placeBubble("red", 0, 1);
    // The two cells below must be taken too: each is 32.5 across and about 56 down from the point,
    // just under 65 away, and would win if empty.
    placeBubble("red", 1, 0);
    placeBubble("red", 1, 1);
    const engine::Vec2 c00 = board_->getPosByRowAndCol(0, 0);
    EXPECT_EQ(board_->GetRowColByPos(100, static_cast<int>(c00.y)).toRowCol(), RowCol(0, 2));
    // One unit to the left breaks the tie, 64 against 66.
    EXPECT_EQ(board_->GetRowColByPos(99, static_cast<int>(c00.y)).toRowCol(), RowCol(0, 0));
}

TEST_F(BoardGeometryTest, NearestCellSkipsTakenCellsAndAFullGridAnswersTheFirstCell) {
    placeBubble("red", 0, 1);
    const engine::Vec2 c01 = board_->getPosByRowAndCol(0, 1);
    const RowCol near = board_->GetRowColByPos(static_cast<int>(c01.x), static_cast<int>(c01.y)).toRowCol();
    EXPECT_NE(near, RowCol(0, 1));

    // Fill every slot with one stand-in bubble: the store only holds pointers.
    Shoot* stand = board_->getBubble(0, 1);
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            board_->setBubble(row, col, stand);
        }
    }
    // With no empty cell left the answer is (0, 0) although it is taken, so this result alone does
    // not prove that a cell is free.
    EXPECT_EQ(board_->GetRowColByPos(300, 300).toRowCol(), RowCol(0, 0));
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            // Undoes the borrowed entries. Cell (0, 1) is passed null instead of the bubble,
            // because it is the bubble's own place.
            board_->clearBubble(row, col, row == 0 && col == 1 ? nullptr : stand);
        }
    }
}

TEST_F(BoardGeometryTest, FreePositionIsStrictlyUnderTheBlockingDistance) {
    Shoot* red = placeBubble("red", 3, 4);
    const engine::Vec2 at = red->getSprite()->getPosition();
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const struct {
        int dx, dy;
        bool free;
    } cases[] = {
        {0, 0, false}, {51, 0, false}, {0, -51, false}, {52, 0, true}, {0, 60, true}, {40, 40, true},
    };
    // The sprite sits exactly on an integer x? Shift the cases by what truncation lost.
    for (const auto& c : cases) {
        // The expected answer uses the real distance, since cutting to integers shifts the probe:
        // with the sprite at x = 327.5, a dx of 51 probes 378, which is 50.5 away.
        const float d = std::hypot(static_cast<float>(x + c.dx) - at.x, static_cast<float>(y + c.dy) - at.y);
        EXPECT_EQ(board_->GetRowColIsNullByPos(x + c.dx, y + c.dy), !(d < 51.5f)) << c.dx << "," << c.dy;
    }
}

TEST_F(BoardGeometryTest, FreePositionAtExactlyTheBlockingDistance) {
    // A bubble whose sprite stands on integer coordinates: 51.5 cannot be hit with integers, but
    // (x + 51, y) is blocked and (x + 52, y) is free, and the test accepts equality as free.
    Shoot* red = placeBubble("red", 3, 4);
    // The half unit makes the distance to 252 exactly 51.5, a value float holds without rounding.
    // Moving the sprite alone is enough, as the check measures to the sprite and not to the cell.
    red->getSprite()->setPosition(200.5f, 300.0f);
    EXPECT_FALSE(board_->GetRowColIsNullByPos(251, 300));  // 50.5
    EXPECT_TRUE(board_->GetRowColIsNullByPos(252, 300));   // 51.5: not under it
}

TEST_F(BoardGeometryTest, FreePositionIgnoresAirBubblesAndBubblesNeverAnchored) {
    Shoot* air = placeBubble("air", 3, 4);
    const engine::Vec2 at = air->getSprite()->getPosition();
    EXPECT_TRUE(board_->GetRowColIsNullByPos(static_cast<int>(at.x), static_cast<int>(at.y)));

    Shoot* ready = Shoot::create(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("red"), board_);
    board_->addChild(ready);
    // Enters the bubble in the list directly, without a grid cell, so the position check meets it
    // while it has nothing to hang from.
    board_->addBubbleToList(ready);  // no body, no joints: never anchored
    EXPECT_TRUE(board_->GetRowColIsNullByPos(100, 100));
    board_->removeBubbleFromList(ready);
}

TEST_F(BoardGeometryTest, AGemBlocksTheCellsAroundIt) {
    placeBubble("gem", 6, 5, 0, 3);
    // The neighbour is 65 away, more than the 51.5 at which an ordinary bubble stops blocking, so
    // only the gem's wider reach explains the refusal. Cell (6, 8) is 195 away and free.
    const engine::Vec2 neighbour = board_->getPosByRowAndCol(6, 6);
    const engine::Vec2 beyond = board_->getPosByRowAndCol(6, 8);
    EXPECT_FALSE(board_->GetRowColIsNullByPos(static_cast<int>(neighbour.x), static_cast<int>(neighbour.y)));
    EXPECT_TRUE(board_->GetRowColIsNullByPos(static_cast<int>(beyond.x), static_cast<int>(beyond.y)));
}

TEST_F(BoardGeometryTest, LevelCellsOutsideTheGridOrTakenAreRefusedWithOneLogLine) {
    Shoot* a = Shoot::create(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("red"), board_);
    Shoot* b = Shoot::create(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey("blue"), board_);
    // Remembers the log length, so that the four refusals can be counted without lines written
    // during setup.
    const size_t before = logLines_.size();
    EXPECT_TRUE(board_->placeBubble(5, 5, a));
    EXPECT_FALSE(board_->placeBubble(5, 5, b));
    // The first bubble keeps the cell; a refused one does not replace it.
    EXPECT_EQ(board_->getBubble(5, 5), a);
    EXPECT_FALSE(board_->placeBubble(1, 10, b));
    EXPECT_FALSE(board_->placeBubble(250, 0, b));
    // The missing piece does not matter, because the row is refused.
    EXPECT_FALSE(board_->placeDownPiece(-1, 2, nullptr));
    ASSERT_EQ(logLines_.size(), before + 4);
    EXPECT_TRUE(logged("Level 1: bubble at row 5, column 5: the cell is taken; skipped"));
    EXPECT_TRUE(logged("Level 1: bubble at row 1, column 10 lies outside the grid; skipped"));
    EXPECT_TRUE(logged("Level 1: lower piece at row -1, column 2 lies outside the grid; skipped"));
    // Bubble a was only entered in the grid, so its cell is emptied before the test ends.
    board_->clearBubble(5, 5, a);
}

}  // namespace
