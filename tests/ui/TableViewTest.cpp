#include <set>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Rows of the level map's size (f = 1): 720 x 155 in a view of six rows.
constexpr float kRow = 155;
constexpr float kViewHeight = 930;
constexpr float kViewBottom = 640 - 465;

struct Rows : TableViewDataSource, TableViewDelegate {
    unsigned count = 30;
    bool reuse = false;
    bool painted = false;  // each row holds a picture of its size
    std::vector<unsigned> asked;
    std::set<TableViewCell*> made;
    std::vector<unsigned> touched;

    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, unsigned) override { return Size(720, kRow); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
        asked.push_back(idx);
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = TableViewCell::create();
            made.insert(cell);
        }
        cell->setContentSize(Size(720, kRow));
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));  // as the level map does; the table places by the corner
        if (painted && cell->getChildrenCount() == 0)
            cell->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 720, kRow));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};

}  // namespace

class TableViewTest : public EngineTest {
protected:
    TableView* makeTable() {
        Scene* scene = runScene();
        TableView* table = TableView::create(&rows, Size(720, kViewHeight));
        table->setDelegate(&rows);
        table->setPosition(0, kViewBottom);
        scene->addChild(table);
        table->reloadData();
        return table;
    }

    std::vector<unsigned> built(TableView* table) {
        std::vector<unsigned> rowsBuilt;
        for (unsigned i = 0; i < table->getNumberOfCells(); ++i) {
            if (table->cellAtIndex(i))
                rowsBuilt.push_back(i);
        }
        return rowsBuilt;
    }

    static std::vector<unsigned> range(unsigned first, unsigned last) {
        std::vector<unsigned> r;
        for (unsigned i = first; i <= last; ++i)
            r.push_back(i);
        return r;
    }

    // Drags the list from the view's middle by `dy` in moves of `stepSize`, one frame each.
    void drag(float dy, float stepSize, bool release = true) {
        TouchDispatcher* touches = director()->getTouchDispatcher();
        Vec2 at(360, kViewBottom + kViewHeight / 2);
        touches->touchBegan(9, at);
        float moved = 0;
        while (std::fabs(moved) < std::fabs(dy)) {
            moved += dy > 0 ? stepSize : -stepSize;
            touches->touchMoved(9, at + Vec2(0, moved));
            step(1);
        }
        if (release)
            touches->touchEnded(9, at + Vec2(0, moved));
    }

    Rows rows;
};

TEST_F(TableViewTest, RowsAreBuiltOnlyAsTheyComeIntoViewTopDown) {
    TableView* table = makeTable();
    // The first load shows the top: row 0 at the top of the view.
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, kViewHeight - 30 * kRow));
    // Rows in the view plus one past each edge, whose pictures may still reach into it.
    EXPECT_EQ(rows.asked, range(0, 6));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 29 * kRow));
    EXPECT_EQ(table->cellAtIndex(0)->getAnchorPoint(), Vec2(0, 0));

    // The level map's offsets, y = (L - N + 3) h + h / 2 for a middle level L.
    const unsigned L = 10, N = 30;
    rows.asked.clear();
    table->setContentOffset(Vec2(0, (float(L) - N + 3) * kRow + kRow / 2));
    EXPECT_EQ(built(table), range(6, 14));  // level 10 (row 9) is among them
    EXPECT_EQ(rows.asked, range(7, 14));    // row 6 was kept from the first load
    // Near the bottom the map rests half a row past the end, and the table keeps that offset.
    table->setContentOffset(Vec2(0, kRow / 2));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, kRow / 2));
    EXPECT_EQ(built(table), range(23, 29));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 7u);  // rows that left were taken out
}

TEST_F(TableViewTest, RowsFillFromTheBottomWhenAsked) {
    TableView* table = makeTable();
    table->setVerticalFillOrder(TableViewFillOrder::BottomUp);
    table->setContentOffset(table->maxContainerOffset());
    EXPECT_EQ(built(table), range(0, 6));
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
}

TEST_F(TableViewTest, OffsetsSettleBackIntoRangeAfterADragPastAnEnd) {
    struct Case {
        unsigned count;
        float drag;  // finger travel; up moves the content up
        float expected;
    };
    const Case cases[] = {
        {30, 300, 0},                      // past the bottom end: back to the max offset
        {30, -300, -3720},                 // past the top end (the list starts there): back to the min offset
        {3, 200, kViewHeight - 3 * kRow},  // shorter than the view: rests at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        rows = Rows();
        rows.count = c.count;
        TableView* table = makeTable();
        if (c.drag > 0 && c.count == 30)
            table->setContentOffset(Vec2());
        drag(c.drag, 25);
        step(120);
        EXPECT_FALSE(table->isMoving());
        EXPECT_FLOAT_EQ(table->getContentOffset().y, c.expected);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, WithoutBouncingOffsetsAreClampedAtOnce) {
    TableView* table = makeTable();
    table->setBounceable(false);
    table->setContentOffset(Vec2(0, 500));
    EXPECT_EQ(table->getContentOffset(), table->maxContainerOffset());
    table->setContentOffset(Vec2(0, -99999));
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    drag(-200, 20, false);
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
}

TEST_F(TableViewTest, AReleasedDragGlidesOnAndStopsTheSameWayEveryTime) {
    float rests[2];
    for (float& rest : rests) {
        rows = Rows();
        TableView* table = makeTable();
        table->setContentOffset(Vec2(0, -2000));
        drag(200, 20);
        float released = table->getContentOffset().y;
        EXPECT_FLOAT_EQ(released, -1800);  // the content followed the finger
        step(1);
        EXPECT_TRUE(table->isMoving());
        step(240);
        EXPECT_FALSE(table->isMoving());
        rest = table->getContentOffset().y;
        EXPECT_GT(rest, released + 100);  // glided on upwards
        EXPECT_LT(rest, 0);
        table->removeFromParent();
    }
    EXPECT_EQ(rests[0], rests[1]);
}

TEST_F(TableViewTest, AFingerThatRestsBeforeLiftingDoesNotGlide) {
    TableView* table = makeTable();
    table->setContentOffset(Vec2(0, -2000));
    drag(200, 20, false);
    step(3);  // held still
    director()->getTouchDispatcher()->touchEnded(9, Vec2(360, kViewBottom + kViewHeight / 2 + 200));
    float released = table->getContentOffset().y;
    step(60);
    EXPECT_EQ(table->getContentOffset().y, released);
}

TEST_F(TableViewTest, RecycledRowsComeBackThroughTheQueue) {
    rows.reuse = true;
    TableView* table = makeTable();
    for (int i = 0; i < 10; ++i)
        table->setContentOffset(Vec2(0, table->getContentOffset().y + kRow));
    table->setContentOffset(Vec2());
    EXPECT_EQ(built(table), range(23, 29));
    EXPECT_LE(rows.made.size(), 8u);  // far fewer than the 30 rows shown
}

TEST_F(TableViewTest, ATapTouchesItsRowAndADragDoesNot) {
    TableView* table = makeTable();
    TouchDispatcher* touches = director()->getTouchDispatcher();
    touches->tap(0, Vec2(360, kViewBottom + kViewHeight - 10));  // top row
    touches->tap(1, Vec2(360, kViewBottom + 10));                // sixth row
    touches->tap(2, Vec2(360, kViewBottom - 10));                // below the view: not the table's
    drag(100, 20);
    EXPECT_EQ(rows.touched, (std::vector<unsigned>{0, 5}));
    (void)table;
}

TEST_F(TableViewTest, RowsAreDrawnOnlyInsideTheViewAlsoAfterItIsResized) {
    rows.painted = true;
    TableView* table = makeTable();
    table->setContentOffset(table->getContentOffset() + Vec2(0, kRow / 2));  // rows past both edges
    NullRenderer renderer;
    renderer.setRecording(true);
    director()->setRenderer(&renderer);
    for (float height : {kViewHeight, 400.0f}) {
        table->setViewSize(Size(720, height));
        step(1);
        const Rect view(0, kViewBottom, 720, height);
        ASSERT_FALSE(renderer.recordedDraws().empty());
        bool pastAnEdge = false;
        for (const auto& draw : renderer.recordedDraws()) {
            ASSERT_TRUE(draw.clipped);
            EXPECT_EQ(draw.clip, view) << "view height " << height;
            pastAnEdge = pastAnEdge || draw.bounds.getMaxY() > view.getMaxY();
        }
        EXPECT_TRUE(pastAnEdge) << "view height " << height;
    }
    director()->setRenderer(nullptr);
}
