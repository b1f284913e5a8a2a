#pragma once
#include "engine/scene/ScrollView.h"

#include <map>
#include <vector>

namespace engine {

class TableView;

/// One row of a table; the data source fills it and the table recycles it.
class TableViewCell : public Node {
public:
    static Ptr<TableViewCell> create();
    bool init() override;
    /// The row it shows, or -1 while it waits in the reuse queue.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    /// Called when the table takes the cell back for reuse.
    virtual void reset() { idx_ = -1; }

private:
    int idx_ = -1;
};

/// Supplies a table's rows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    /// Size of row `idx`; by default cellSizeForTable().
    virtual Size tableCellSizeForIndex(TableView* table, int idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    /// One size for every row.
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size();
    }
    /// The cell for row `idx`: table->dequeueCell() or a new TableViewCell, filled for that row. Returned
    /// as an owning handle so a freshly made cell survives until the table holds it.
    virtual Ptr<TableViewCell> tableCellAtIndex(TableView* table, int idx) = 0;
};

/// Hears about scrolling and taps on cells.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A cell was tapped (touched and released without dragging).
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

/// A vertical list of cells from a data source, filled from the top (cell 0 at the top of the content).
/// Only the cells that intersect the view exist in the container; the others wait in a reuse queue.
class TableView : public ScrollView {
public:
    static Ptr<TableView> create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init() override;

    void setDataSource(TableViewDataSource* s) { dataSource_ = s; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// Sets the delegate for both scrolling and cell taps.
    void setTableDelegate(TableViewDelegate* d);
    /// Rebuilds every visible cell from the data source; the first load shows the top of the list.
    void reloadData();
    /// A cell from the reuse queue, or null when none waits.
    TableViewCell* dequeueCell();
    /// The live cell of row `idx`, or null when it is outside the view.
    TableViewCell* cellAtIndex(int idx) const;
    /// Asks the data source again for one visible row.
    void updateCellAtIndex(int idx);
    /// Top edge (in container points) of row `idx`'s slot and its height, for scrolling to a row.
    Rect rectForIndex(int idx) const;
    size_t reusableCellCount() const { return freeCells_.size(); }
    size_t liveCellCount() const { return cellsUsed_.size(); }

protected:
    void onScroll() override;
    void onTap(Vec2 world) override;

private:
    void layoutCells();
    void recycle(int idx);
    void placeCell(TableViewCell* cell, int idx);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    std::vector<float> rowBottoms_; ///< y of each row's bottom edge in the container
    std::vector<float> rowHeights_;
    std::map<int, Ptr<TableViewCell>> cellsUsed_;
    std::vector<Ptr<TableViewCell>> freeCells_;
    bool loaded_ = false;
    bool laying_ = false;
};

} // namespace engine
