/*
 * Drives a table of fixed-height rows through offsets, drags, taps and drawing. The fixture is
 * both data source and delegate: the table calls back into it for cells, scrolling and touches,
 * and its fields record those calls for the tests to check. Content y grows upward while rows
 * count down from the top, so row 0 is at the highest y and the offset that shows it is the most
 * negative one.
 */
#include "engine/scene/TableView.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

/// 20 rows of 50 points in a 200 x 120 view: at most four rows show at once.
class TableTest : public testsupport::EngineTest, public TableViewDataSource, public TableViewDelegate {
protected:
    int numberOfCellsInTableView(TableView*) override { return rows; }
    Size cellSizeForTable(TableView*) override { return Size(200, 50); }
    Ptr<TableViewCell> tableCellAtIndex(TableView* t, int idx) override {
        // A recycled cell is preferred; when there is none to hand out, a new one is made and
        // noted, so the size of the set tells how many cells exist in all.
        auto c = Ptr<TableViewCell>::share(t->dequeueCell());
        if (c)
            ++reused;
        else {
            c = TableViewCell::create();
            made.insert(c.get());
        }
        asked.push_back(idx);
        return c;
    }
    void scrollViewDidScroll(ScrollView* v) override { lastOffset = v->getContentOffset(); }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched = cell->getIdx(); }

    Ptr<TableView> makeTable() {
        auto t = TableView::create(this, Size(200, 120));
        t->setTableDelegate(this);
        t->setPosition(100, 100);
        engine.runEmptyScene()->addChild(t);
        t->reloadData();
        return t;
    }

    int rows = 20;
    int reused = 0;
    int touched = -1;
    std::set<TableViewCell*> made;
    std::vector<int> asked;
    Vec2 lastOffset;
};

TEST_F(TableTest, FillsFromTheTopAndClampsTheOffset) {
    auto t = makeTable();
    // 20 rows of 50 make 1000, and a view of 120 then puts the lowest offset at 120 - 1000 = -880.
    EXPECT_EQ(t->getContainerSize(), Size(200, 1000));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -880)) << "the first load shows row 0";
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    // Row 0 at the top of the content and of the view, rows going down from there.
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Vec2(0, 950));
    EXPECT_EQ(t->cellAtIndex(1)->getPosition(), Vec2(0, 900));
    // Row 0's top edge is at content y 1000; less 880 that is 120 in the view, and the table
    // stands at y 100, which gives 220.
    EXPECT_FLOAT_EQ(t->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 50)).y, 220);

    t->setContentOffset(Vec2(0, 500));
    EXPECT_EQ(t->getContentOffset(), t->maxContainerOffset());
    t->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -880));
    EXPECT_EQ(lastOffset, Vec2(0, -880)) << "the delegate hears the offset";

    rows = 1; // shorter than the view: pinned to the top
    t->reloadData();
    // The view's 120 less the content's 50 leaves 70 below the only row.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 70));
    EXPECT_FLOAT_EQ(t->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 50)).y, 220);
}

TEST_F(TableTest, CellsLeavingTheViewAreReused) {
    auto t = makeTable();
    for (int y = -880; y <= 0; y += 10) {
        t->setContentOffset(Vec2(0, float(y)));
        // A 120 point window can touch four 50 point rows: from 40 to 160 it overlaps rows 0 to 3.
        EXPECT_LE(t->liveCellCount(), 4u);
    }
    EXPECT_NE(t->cellAtIndex(19), nullptr);
    EXPECT_EQ(t->cellAtIndex(0), nullptr);
    // Four cells on show and one spare are enough for the whole scroll.
    EXPECT_LE(made.size(), 5u);
    EXPECT_GT(reused, 10);
    for (int i = 0; i < 20; ++i) {
        if (TableViewCell* c = t->cellAtIndex(i)) {
            EXPECT_EQ(c->getIdx(), i);
        }
    }
}

TEST_F(TableTest, DraggingScrollsAndATapTouchesACell) {
    auto t = makeTable();
    engine.step();
    engine.touchDown({150, 150});
    for (int i = 1; i <= 10; ++i) {
        engine.touchMove({150, 150.0f + 10 * i});
        engine.step();
    }
    engine.touchUp({150, 250});
    EXPECT_NEAR(t->getContentOffset().y, -880 + 90, 0.01) << "the finger moved 90 past the tap slop";
    engine.step(120);
    const float glided = t->getContentOffset().y;
    EXPECT_GT(glided, -880 + 90) << "it glides on after release";
    // Short of the limit at 0, so the glide ended by slowing down and not by hitting the end of
    // the content.
    EXPECT_LT(glided, 0);
    engine.step(60);
    EXPECT_EQ(t->getContentOffset().y, glided) << "and stops";

    engine.touchDown({150, 215});
    engine.touchUp({152, 214});
    // World y 215 is container y 115 - offset; rows are 50 high counted down from the top at 1000.
    const int row = int((1000 - (115 - glided)) / 50);
    EXPECT_EQ(touched, row);
}

TEST_F(TableTest, DrawingIsClippedToTheView) {
    auto t = makeTable();
    auto marker = LayerColor::create(Color4B(255, 0, 0, 255), 200, 50);
    // Gives the cell something visible to draw, so the last batch carries the table's clip.
    t->cellAtIndex(0)->addChild(marker);
    RenderQueue q;
    Director::getInstance()->visitScene(q);
    ASSERT_FALSE(q.batches().empty());
    const auto& clip = q.batches().back().clip;
    EXPECT_TRUE(clip.enabled);
    const AffineTransform p = Director::getInstance()->getProjection();
    const Rect px = p.applyToRect(Rect(100, 100, 200, 120));
    // The clip may be rounded to whole pixels, so an edge can be off by 1, and a width or height,
    // having two edges, by 2.
    EXPECT_NEAR(clip.x, px.getMinX(), 1);
    EXPECT_NEAR(clip.y, px.getMinY(), 1);
    EXPECT_NEAR(clip.w, px.size.width, 2);
    EXPECT_NEAR(clip.h, px.size.height, 2);
}

} // namespace
