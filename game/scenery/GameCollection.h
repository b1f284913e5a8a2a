#pragma once
#include "engine/scene/NodeList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"

#include <vector>

/// The collection screen that slides in over the title: the five scenes of a run as still pictures in a
/// table the player scrolls through, scene 1 at the bottom, with the spirits of each scene on its trunk.
/// Collected spirits are in colour, swing, sparkle and open the new-spirit dialog when tapped; the others
/// are black silhouettes with a question mark. The weather of the last scene built falls over the screen.
///
/// While it exists the title's buttons are locked; closing unlocks them and asks the title to move back
/// in. Its lists are public so tests and the state dump can read them.
class GameCollection : public engine::Layer,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate {
public:
    using NodeList = engine::NodeList<>;

    static engine::Ptr<GameCollection> create();

    GameCollection();
    bool init() override;

    /// Tag of the back button (the other buttons carry their spirit's number).
    static constexpr int kTagBack = 0;
    /// Tag and z-order of the back button's menu.
    static constexpr int kTagBackMenu = 11;
    static constexpr int kZBackMenu = 5;
    static constexpr int kZTable = 4;
    /// Z-order of the new-spirit dialog opened over the screen.
    static constexpr int kZSpiritDialog = 10000;
    /// Z-order and tag (in its cell) of a spirit, its menu, and the special spirit's slot.
    static constexpr int kZSpirit = 5;
    static constexpr int kTagSpecialSlot = 36;
    static constexpr int kSceneCount = 5;
    // Keys of the weather timers.
    static constexpr const char* kTimerRain = "setMyTimerCreateRain";
    static constexpr const char* kTimerSnow = "setMyTimerCreateSnow";
    static constexpr const char* kTimerMeteor = "setMyTimerCreateMeteor";

    /// Every node the cell builders and the spirit placement made (the clouds drift from here).
    NodeList sceneryList;
    engine::NodeList<engine::Sprite> rainList, snowList, meteorList;

    void initData();
    /// The back button (tag 0) closes the screen; a collected spirit's button opens its dialog.
    void menuCallBcak(engine::Node* sender);

    // The cell builders, one per scene: scene 1 is initBackground.
    void initBackground(engine::TableViewCell* cell);
    void initBackgroundTwo(engine::TableViewCell* cell);
    void initBackgroundThree(engine::TableViewCell* cell);
    void initBackgroundFour(engine::TableViewCell* cell);
    void initBackgroundFive(engine::TableViewCell* cell);
    /// Hangs spirits first+1 .. first+7 on the trunk of a cell, alternately right and left.
    void initSprite(int first, engine::Node* lowerPanel, engine::Node* upperPanel, engine::Node* trunk,
                    engine::TableViewCell* cell);

    void cloudMove();
    void createRain();
    void createSnow();
    void createMeteor();
    void setMyTimerCreateRain(float dt);
    void setMyTimerCreateSnow(float dt);
    void setMyTimerCreateMeteor(float dt);
    void rainMove();
    void snowMove();
    void meteorMove();
    /// Removes the screen from its parent once it has slid away.
    void removeCurLayer();

    engine::TableView* getTable() const { return table_; }
    /// Set once closing has begun.
    bool isClosing() const { return closing_; }

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ptr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    void update(float dt) override;

private:
    /// Builds scene 1..5 into an emptied cell and switches the screen's weather to that scene's.
    void buildCell(int scene, engine::TableViewCell* cell);
    void switchWeather(int scene);
    void close();
    void openSpirit(int number);

    engine::TableView* table_ = nullptr; ///< child of this layer
    bool closing_ = false;
};
