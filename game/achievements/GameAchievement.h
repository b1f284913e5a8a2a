#pragma once
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"

/// The achievements screen that slides in over the title: all nineteen achievements in a scrolling
/// table, each with its name, what it asks for, and a stamp, a not-finished box or a progress bar. It
/// keeps no state of its own; every cell is built from the stored counters when the table shows it.
///
/// The title opens it with `GameAchievement::create()`, adds it to itself and slides it into view.
/// While it exists the title's buttons are locked; closing unlocks them and asks the title to move back
/// in.
class GameAchievement : public engine::Layer,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate {
public:
    static engine::Ptr<GameAchievement> create();

    GameAchievement();
    bool init() override;

    /// Tag and z-order of the back button's menu among the layer's children.
    static constexpr int kTagBackMenu = 11;
    static constexpr int kZBackMenu = 3;
    /// Tag of the back button itself.
    static constexpr int kTagBack = 1;
    static constexpr int kZTable = 4;
    static constexpr int kZFrame = 0;

    /// Tags of the parts of a cell, for anything that inspects a cell.
    static constexpr int kCellDivider = 1;
    static constexpr int kCellName = 2;
    static constexpr int kCellDescription = 3;
    static constexpr int kCellStamp = 4;
    static constexpr int kCellNotFinished = 5;
    static constexpr int kCellProgressBox = 6;
    static constexpr int kCellProgressBar = 7;
    /// Tag of the percent label inside the progress box and of the text inside the not-finished box.
    static constexpr int kCellBoxText = 8;

    void initData();
    /// The back action: the back button and any released key.
    void menuCallBack(engine::Node* sender);

    engine::TableView* getTable() const { return table_; }
    /// Set once the back action has begun.
    bool isClosing() const { return closing_; }

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ptr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;

private:
    /// Fills an emptied cell with achievement `achievement`.
    void fillCell(engine::TableViewCell* cell, int achievement);

    engine::TableView* table_ = nullptr; ///< child of this layer
    bool closing_ = false;
};
