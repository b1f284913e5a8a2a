/*
 * Drives the achievements screen on the headless engine and reads the result back from the tagged
 * children of its cells. Counters are stored before a cell is built, because the cell takes its
 * state from them at that moment. Time passes only through engine.step, so the closing animation
 * is followed by counting frames, 60 to the second. The screen also shares two flags in GameData
 * with the title, a lock held while it is open and a request set when it closes, and the tests
 * check both.
 */
#include "achievements/GameAchievement.h"
#include "app/AppDelegate.h"
#include "core/GameData.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/UserDefault.h"
#include "support/CallLogs.h"
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <set>

using namespace engine;

namespace {

// Text colour of a cell while its achievement is open; kDoneInk replaces it once the achievement
// is complete.
const Color3B kInk(51, 50, 130);
const Color3B kDoneInk(254, 52, 103);

/// The achievements screen on the headless engine, added to a plain scene the way the title adds it.
class AchievementScreenTest : public testsupport::EngineTest {
protected:
    // The tests read menuLocked and titleMoveInPending, so both have to start from their defaults.
    void SetUp() override {
        GameData::getInstance()->resetToDefaults();
        AppDelegate::loadResoures();
        StringMgr::getInstance()->reload();
        scene = engine.runEmptyScene();
    }

    // Returns a borrowed pointer: after the local Ptr is gone the scene's child list keeps the
    // layer alive, so the pointer is good only until the screen removes itself. Callers must check
    // for null.
    GameAchievement* open() {
        auto layer = GameAchievement::create();
        // A fatal ASSERT needs a function that returns void, so failure is recorded here and null
        // is handed to the caller.
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        scene->addChild(layer, 1000);
        engine.step();
        return layer.get();
    }

    static void setStored(const char* key, int value) {
        UserDefault::getInstance()->setIntegerForKey(key, value);
    }

    /// A cell for the achievement as the table would get it, put on screen long enough for its bar to fill.
    TableViewCell* cellFor(GameAchievement* screen, int achievement) {
        Ptr<TableViewCell> cell = screen->tableCellAtIndex(nullptr, achievement);
        // The scene takes a reference, which keeps the cell valid after the local Ptr ends.
        scene->addChild(cell);
        engine.step(10);
        return cell.get();
    }

    // A null or differently typed node gives a marker text, so a missing part shows as a failed
    // comparison instead of a crash.
    static std::string textOf(Node* node) {
        auto* label = dynamic_cast<Label*>(node);
        return label ? label->getString() : "<no label>";
    }
    static std::string frameOf(Node* node) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "<no frame>";
    }

    /// What the cell shows on the right: "done", "not yet" or the printed percent.
    static std::string stateOf(TableViewCell* cell) {
        // The three right-hand parts are looked up in turn, stamp first. A box for an unfinished
        // achievement counts only with the expected text in it, and a cell with none of the parts
        // reports "<empty>".
        if (cell->getChildByTag(GameAchievement::kCellStamp)) return "done";
        if (Node* box = cell->getChildByTag(GameAchievement::kCellNotFinished))
            return textOf(box->getChildByTag(GameAchievement::kCellBoxText)) ==
                           StringMgr::getInstance()->getValue("NoFinish")
                       ? "not yet"
                       : "<wrong box text>";
        if (Node* box = cell->getChildByTag(GameAchievement::kCellProgressBox))
            return textOf(box->getChildByTag(GameAchievement::kCellBoxText));
        return "<empty>";
    }

    // Gives -1 for a cell without a bar, because 0 is a real reading: the bar of an achievement
    // not yet begun.
    static float barOf(TableViewCell* cell) {
        auto* bar = dynamic_cast<ProgressTimer*>(cell->getChildByTag(GameAchievement::kCellProgressBar));
        return bar ? bar->getPercentage() : -1;
    }

    // Not owned here; screens, cells and the nodes placed beneath them are all added to it.
    Scene* scene = nullptr;
};

// With every counter at zero, cells 0 to 6 (tutorial and best score) say "not yet", and cells 7 to
// 18 show a percent and a bar.
TEST_F(AchievementScreenTest, AFreshInstallShowsNothingComplete) {
    GameAchievement* screen = open();
    ASSERT_NE(screen, nullptr);
    StringMgr* s = StringMgr::getInstance();
    for (int i = 0; i < 19; ++i) {
        TableViewCell* cell = cellFor(screen, i);
        EXPECT_EQ(stateOf(cell), i <= 6 ? "not yet" : "0%") << "cell " << i;
        EXPECT_EQ(textOf(cell->getChildByTag(GameAchievement::kCellName)),
                  s->getValue("Ache" + std::to_string(i)));
        EXPECT_EQ(cell->getChildByTag(GameAchievement::kCellName)->getColor(), kInk);
        EXPECT_EQ(cell->getChildByTag(GameAchievement::kCellDescription)->getColor(), kInk);
        // Long names are drawn smaller rather than under the box on the right.
        Node* box = cell->getChildByTag(i <= 6 ? GameAchievement::kCellNotFinished
                                               : GameAchievement::kCellProgressBox);
        // Has to stop the test here, since the bounds of the box are read next.
        ASSERT_NE(box, nullptr);
        for (int part : {GameAchievement::kCellName, GameAchievement::kCellDescription})
            EXPECT_LT(cell->getChildByTag(part)->getBoundingBox().getMaxX(), box->getBoundingBox().getMinX())
                << "cell " << i;
        // Lower cells have no bar, and barOf would return -1 for them.
        if (i >= 7) {
            EXPECT_FLOAT_EQ(barOf(cell), 0) << "cell " << i;
        }
    }
    EXPECT_EQ(textOf(cellFor(screen, 4)->getChildByTag(GameAchievement::kCellDescription)),
              s->getValue("AChe1Wenzi1") + "1000" + s->getValue("AChe1Wenzi2"));
}

// Each counter sits on or just under a threshold. A best of 100 completes 1 but not 2, 555 deaths
// complete 11 and are 55% of the 1000 for 12, and a collection of 35 completes 17 and is 97% of
// the 36 for 18.
TEST_F(AchievementScreenTest, ASeasonedPlayerSeesStampsAndProgressFromTheCounters) {
    setStored(kKeyNewGuide, 1);
    setStored(kKeyTopScore, 100);
    setStored(kKeyAllScoreAdd, 5999);
    setStored(kKeyDeathCount, 555);
    setStored(kKeyCollision, 35);
    GameAchievement* screen = open();
    ASSERT_NE(screen, nullptr);
    // A bar of -1 stands for no bar at all. The total of 5999 appears against three thresholds:
    // 99.98% of 6000, 59.99% of 10000 and 19.997% of 30000, each printed without its fraction.
    const struct {
        int cell;
        const char* state;
        float bar;
    } cases[] = {
        {0, "done", -1},    {1, "done", -1},    {2, "not yet", -1},   {6, "not yet", -1},
        {7, "99%", 99.98f}, {8, "59%", 59.99f}, {10, "19%", 19.997f}, {11, "done", -1},
        {12, "55%", 55},    {13, "done", -1},   {17, "done", -1},     {18, "97%", 97},
    };
    for (const auto& c : cases) {
        TableViewCell* cell = cellFor(screen, c.cell);
        EXPECT_EQ(stateOf(cell), c.state) << "cell " << c.cell;
        EXPECT_NEAR(barOf(cell), c.bar, 0.01f) << "cell " << c.cell;
        const Color3B ink = std::string(c.state) == "done" ? kDoneInk : kInk;
        EXPECT_EQ(cell->getChildByTag(GameAchievement::kCellName)->getColor(), ink) << "cell " << c.cell;
        EXPECT_EQ(cell->getChildByTag(GameAchievement::kCellDescription)->getColor(), ink)
            << "cell " << c.cell;
    }
    // One point more and the total-score rung is complete.
    setStored(kKeyAllScoreAdd, 6000);
    // The screen stays open: a cell built after the change reads the new counter.
    EXPECT_EQ(stateOf(cellFor(screen, 7)), "done");
}

// Scrolls from the top to the bottom and compares cell addresses, which proves that the row
// objects are recycled and not made anew.
TEST_F(AchievementScreenTest, TheTableHasNineteenRowsAndReusesItsCells) {
    GameAchievement* screen = open();
    ASSERT_NE(screen, nullptr);
    TableView* table = screen->getTable();
    ASSERT_NE(table, nullptr);
    const Size vs = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(screen->numberOfCellsInTableView(table), 19);
    EXPECT_FLOAT_EQ(screen->cellSizeForTable(table).width, vs.width);
    EXPECT_FLOAT_EQ(screen->cellSizeForTable(table).height, 0.12f * vs.height);
    // The list is 19 * 0.12 = 2.28 visible heights tall, so it cannot be shown without scrolling.
    EXPECT_FLOAT_EQ(table->getContainerSize().height, 19 * 0.12f * vs.height);
    EXPECT_EQ(screen->getChildByTag(GameAchievement::kTagBackMenu)->getLocalZOrder(),
              GameAchievement::kZBackMenu);
    EXPECT_EQ(table->getLocalZOrder(), GameAchievement::kZTable);

    // The list opens at its top: cell 0 is shown, the last ones wait.
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(18), nullptr);
    // The number of cells alive at the top is the yardstick for the reuse check at the end.
    const size_t live = table->liveCellCount();
    EXPECT_LT(live, 19u);
    std::set<TableViewCell*> firstCells;
    for (int i = 0; i < 19; ++i)
        if (TableViewCell* c = table->cellAtIndex(i)) firstCells.insert(c);

    // Stored before the scroll, so that row 18 is already complete when its cell is filled.
    setStored(kKeyCollision, 36);
    table->setContentOffset(table->maxContainerOffset());
    engine.step();
    TableViewCell* last = table->cellAtIndex(18);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(firstCells.count(last), 1u) << "the bottom row should reuse a cell that showed a top row";
    // Emptied before it was filled again: only the parts of a finished achievement.
    EXPECT_EQ(stateOf(last), "done");
    // The top rows were unfinished when shown, so a box or bar left over from one of them would
    // raise this count.
    EXPECT_EQ(last->getChildrenCount(), 4u);
    EXPECT_EQ(textOf(last->getChildByTag(GameAchievement::kCellName)),
              StringMgr::getInstance()->getValue("Ache18"));
    // Cells in use and cells waiting are counted together; one more than at the start is allowed,
    // while a fresh set for the bottom rows would exceed that.
    EXPECT_LE(table->liveCellCount() + table->reusableCellCount(), live + 1);
}

TEST_F(AchievementScreenTest, WhileOpenItHoldsTheTitlesLockAndSwallowsTouches) {
    int underneath = 0;
    auto below = Node::create();
    scene->addChild(below, 0);
    auto listener = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it. The listener
    // belongs to a node at order 0 below the screen at 1000, so it hears a touch only if the
    // screen lets it through.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++underneath, true; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, below);

    GameAchievement* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 1);
    const Size vs = Director::getInstance()->getVisibleSize();
    // One point near the bottom edge and one in the middle, so that the whole area is covered and
    // not just the buttons.
    for (Vec2 at : {Vec2(0.5f * vs.width, 0.02f * vs.height), Vec2(0.5f * vs.width, 0.5f * vs.height)}) {
        engine.touchDown(at);
        engine.touchUp(at);
    }
    EXPECT_EQ(underneath, 0);
}

TEST_F(AchievementScreenTest, BackSlidesTheListAwayAndAsksTheTitleToMoveIn) {
    GameAchievement* screen = open();
    ASSERT_NE(screen, nullptr);
    // An extra reference: the screen leaves its parent at the end of the slide, and getParent is
    // still called on it after that.
    auto keep = Ptr<GameAchievement>::share(screen);
    Node* backMenu = screen->getChildByTag(GameAchievement::kTagBackMenu);
    Node* back = backMenu->getChildByTag(GameAchievement::kTagBack);
    ASSERT_NE(back, nullptr);
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    EXPECT_NEAR(back->getPositionX(), o.x + 0.1f * vs.width, 0.01f);
    EXPECT_NEAR(back->getPositionY(), o.y + 0.94f * vs.height, 0.01f);

    // Empties the log so that the sound counted below can only come from this press.
    testsupport::clearAudioCalls();
    const Size bs = back->getContentSize();
    // Touches are given in world coordinates, so the middle of the button is converted from its
    // own space.
    const Vec2 at = back->convertToWorldSpace(Vec2(0.5f * bs.width, 0.5f * bs.height));
    engine.touchDown(at);
    engine.touchUp(at);
    EXPECT_TRUE(screen->isClosing());
    // The lock is released and the title is called in as soon as the button is let go, before the
    // slide has moved anything.
    EXPECT_EQ(GameData::getInstance()->menuLocked, 0);
    EXPECT_TRUE(GameData::getInstance()->titleMoveInPending);
    const auto& calls = testsupport::audioCalls();
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const AudioCall& c) { return c.file == "hit.wav"; }), 1);

    // A second back (a key this time) while it slides does not slide it twice.
    Director::getInstance()->getEventDispatcher().keyReleased(KeyCode::Back);
    // The close runs in two stages. The back menu moves first, while the list still stands at 0;
    // then the whole screen travels one visible width to the right.
    engine.step(12); // 0.2 s
    EXPECT_NEAR(backMenu->getPositionY(), 200, 0.01f);
    EXPECT_NEAR(screen->getPositionX(), 0, 0.01f);
    engine.step(30); // 0.5 s
    EXPECT_NEAR(screen->getPositionX(), vs.width, 0.01f);
    // Two more frames let the finished slide take the screen out of its parent.
    engine.step(2);
    EXPECT_EQ(screen->getParent(), nullptr);
}

TEST_F(AchievementScreenTest, AnyReleasedKeyClosesItWithoutReachingTheTitle) {
    int titleKeys = 0;
    auto title = Node::create();
    scene->addChild(title, 0);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode, Event*) { ++titleKeys; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, title);

    GameAchievement* screen = open();
    ASSERT_NE(screen, nullptr);
    // Menu is used instead of Back to show that the screen does not look for one particular key.
    Director::getInstance()->getEventDispatcher().keyReleased(KeyCode::Menu);
    EXPECT_TRUE(screen->isClosing());
    // The listener on the lower node stays silent, so the key that closes the screen is not also
    // handled by the title.
    EXPECT_EQ(titleKeys, 0);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 0);
}

} // namespace
