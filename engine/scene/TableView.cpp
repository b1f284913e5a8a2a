/*
 * Shows a list of rows while reusing a small set of cell nodes. reloadData measures the rows
 * through the data source and stacks them, then layoutCells asks for cells for the rows in view,
 * as it does again on later scrolls. Cells pass between cellsUsed_, keyed by row, and freeCells_:
 * recycle detaches and queues them, placeCell attaches them again. Nothing is laid out before the
 * first reloadData.
 */
#include "engine/scene/TableView.h"

#include <algorithm>

namespace engine {

Ptr<TableViewCell> TableViewCell::create() {
    return makeInit<TableViewCell>();
}

bool TableViewCell::init() {
    setAnchorPoint(Vec2(0, 0));
    return true;
}

Ptr<TableView> TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    Ptr<TableView> t = makeInit<TableView>();
    t->dataSource_ = dataSource;
    t->setViewSize(viewSize);
    return t;
}

bool TableView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setTableDelegate(TableViewDelegate* d) {
    tableDelegate_ = d;
    setDelegate(d);
}

// Only peeks at the queue: two calls with no placeCell between them return the same cell.
TableViewCell* TableView::dequeueCell() {
    // The cell stays queued (and owned) until the data source hands it back from tableCellAtIndex.
    return freeCells_.empty() ? nullptr : freeCells_.back().get();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = cellsUsed_.find(idx);
    return it == cellsUsed_.end() ? nullptr : it->second.get();
}

Rect TableView::rectForIndex(int idx) const {
    if (idx < 0 || size_t(idx) >= rowBottoms_.size()) return Rect();
    return Rect(0, rowBottoms_[size_t(idx)], getViewSize().width, rowHeights_[size_t(idx)]);
}

void TableView::reloadData() {
    for (auto it = cellsUsed_.begin(); it != cellsUsed_.end();) {
        const int idx = it->first;
        // Steps on first, because recycle erases the entry for idx, which would invalidate an
        // iterator still on it.
        ++it;
        recycle(idx);
    }
    rowBottoms_.clear();
    rowHeights_.clear();
    const int n = dataSource_ ? std::max(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    float total = 0;
    for (int i = 0; i < n; ++i) {
        rowHeights_.push_back(std::max(0.0f, dataSource_->tableCellSizeForIndex(this, i).height));
        total += rowHeights_.back();
    }
    // Row 0 sits at the top of the content, so rows are stacked downwards from the total height.
    float top = total;
    // Heights 30, 50 and 20 total 100 and give bottoms 70, 20 and 0.
    for (int i = 0; i < n; ++i) {
        top -= rowHeights_[size_t(i)];
        rowBottoms_.push_back(top);
    }
    const Vec2 before = getContentOffset();
    // Keeps onScroll from laying out while size and offset are half updated; layoutCells runs once
    // below, after loaded_ is set.
    laying_ = true;
    setContainerSize(Size(getViewSize().width, total));
    setContentOffset(loaded_ ? before : minContainerOffset());
    laying_ = false;
    loaded_ = true;
    layoutCells();
}

void TableView::updateCellAtIndex(int idx) {
    if (!dataSource_ || idx < 0 || size_t(idx) >= rowBottoms_.size()) return;
    // Recycling first puts the old cell at the back of the queue, where dequeueCell finds it for
    // this same row.
    if (cellsUsed_.count(idx)) recycle(idx);
    if (Ptr<TableViewCell> c = dataSource_->tableCellAtIndex(this, idx)) placeCell(c, idx);
}

void TableView::recycle(int idx) {
    auto it = cellsUsed_.find(idx);
    if (it == cellsUsed_.end()) return;
    Ptr<TableViewCell> c = it->second;
    cellsUsed_.erase(it);
    // No cleanup: a reused cell keeps its listeners and can run actions again.
    c->removeFromParentAndCleanup(false);
    c->reset();
    freeCells_.push_back(c);
}

// Needs an idx within rowBottoms_ and no other cell live in that row: the last assignment would
// drop that cell from cellsUsed_ but leave it in the container.
void TableView::placeCell(TableViewCell* cell, int idx) {
    auto keep = Ptr<TableViewCell>::share(cell);
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(0, rowBottoms_[size_t(idx)]);
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    // The same cell object can only show one row.
    for (auto it = cellsUsed_.begin(); it != cellsUsed_.end(); ++it)
        if (it->second == cell && it->first != idx) {
            cellsUsed_.erase(it);
            break;
        }
    std::erase_if(freeCells_, [&](const Ptr<TableViewCell>& f) { return f == cell; });
    cellsUsed_[idx] = Ptr<TableViewCell>::share(cell);
}

void TableView::onScroll() {
    if (!laying_) layoutCells();
}

void TableView::layoutCells() {
    if (!dataSource_ || !loaded_) return;
    // The slice of the container the view shows.
    const float visibleBottom = -getContentOffset().y, visibleTop = visibleBottom + getViewSize().height;
    // A row that only touches the view's edge (within rounding) is not on screen.
    constexpr float kEdgeTolerance = 0.01f;
    // A view 40 high at offset -60 shows 60 to 100: a row from 20 to 70 counts, one from 0 to 20
    // does not.
    auto visible = [&](size_t i) {
        return rowBottoms_[i] < visibleTop - kEdgeTolerance &&
               rowBottoms_[i] + rowHeights_[i] > visibleBottom + kEdgeTolerance;
    };
    // Collected first, since recycle erases from the map this loop walks, and recycled before the
    // filling below so that rows scrolling in can reuse these cells.
    std::vector<int> gone;
    for (auto& [idx, cell] : cellsUsed_)
        if (size_t(idx) >= rowBottoms_.size() || !visible(size_t(idx))) gone.push_back(idx);
    for (int idx : gone)
        recycle(idx);
    for (size_t i = 0; i < rowBottoms_.size(); ++i) {
        if (!visible(i) || cellsUsed_.count(int(i))) continue;
        if (Ptr<TableViewCell> c = dataSource_->tableCellAtIndex(this, int(i))) placeCell(c, int(i));
    }
}

void TableView::onTap(Vec2 world) {
    if (!tableDelegate_) return;
    const Vec2 p = getContainer()->convertToNodeSpace(world);
    for (auto& [idx, cell] : cellsUsed_) {
        const Rect r = rectForIndex(idx);
        // The upper edge is excluded, so a tap exactly on the border of two rows goes to the upper
        // one.
        if (p.y >= r.getMinY() && p.y < r.getMaxY()) {
            // Holds the cell through the callback, which may reload the table; returning right
            // after avoids walking a changed map.
            Ptr<TableViewCell> keep = cell;
            tableDelegate_->tableCellTouched(this, cell);
            return;
        }
    }
}

} // namespace engine
