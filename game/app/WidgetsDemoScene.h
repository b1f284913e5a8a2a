#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"

/// A tour of the engine's widgets on one screen: labels (Latin and Chinese, aligned and wrapped), a menu,
/// nine-slice panels, a filling bar, particles, a scrolling table and a render texture beside its saved
/// file. Builds its own pictures, so it works before the game's assets exist.
class WidgetsDemoScene : public engine::Scene,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
public:
    static engine::Ptr<WidgetsDemoScene> create();
    bool init() override;

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ptr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

private:
    void addLabels();
    void addMenu();
    void addPanels();
    void addBar();
    void addParticles();
    void addTable();
    void addRenderTexture();

    engine::Ptr<engine::Label> status_;
    int presses_ = 0;
};
