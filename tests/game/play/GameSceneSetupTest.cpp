/*
 * Checks what a play scene sets up before and just after it starts: which shared and stored values
 * it resets or reads, when it begins to move, and how the daily offer and the score label behave.
 * The tests put values into GameData, UserDefault or the wall clock first, then call startRun and
 * look at the result. That order is needed, since the scene reads them while it is being built.
 */
#include "core/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/services/UserDefault.h"
#include "game/play/PlaySceneFixture.h"

using namespace engine;

namespace {

// Noon keeps the date clear of midnight, so a clock change cannot move it to a neighbouring day.
int64_t localNoonOf(int year, int month, int day) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0: 2024-05-01 is stored as 124, 4, 1.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets the library work out whether summer time applies.
    t.tm_isdst = -1;
    return makeLocalTime(t);
}

TEST_F(PlaySceneTest, ConstructionResetsHandOverStateAndMarksTheFirstScene) {
    GameData* data = GameData::getInstance();
    // Leftovers of an earlier run, all different from 0, so that the checks below can tell a reset
    // from an untouched field.
    data->menuLocked = 3;
    data->shareReviveRequested = 1;
    data->score = 77;
    UserDefault::getInstance()->setIntegerForKey(kKeyTopScore, 120);
    UserDefault::getInstance()->setIntegerForKey(kKeyCollision, 9);
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(kKeyFirstGameScene, 0), 1);
    EXPECT_EQ(data->menuLocked, 0);
    EXPECT_EQ(data->shareReviveRequested, 0);
    EXPECT_EQ(data->score, 0);
    // The score is cleared, but the stored best score is kept as the mark to beat in this run.
    EXPECT_EQ(play->effects().startBest(), 120);
    EXPECT_EQ(play->collisionAtStart, 9);
    EXPECT_EQ(play->pillar1->getLocalZOrder(), GameScene::kZPillar);
    EXPECT_EQ(play->roleHolderA->getLocalZOrder(), GameScene::kZRoles);
    EXPECT_EQ(play->scoreLabel->getLocalZOrder(), GameScene::kZHud);
    // The pause item is not a direct child of the scene but sits in a Menu, and it is the Menu
    // that carries the z order.
    Node* pauseItem = nullptr;
    for (const auto& child : play->getChildren())
        if (dynamic_cast<Menu*>(child.get())) pauseItem = child->getChildByTag(GameScene::kTagPauseItem);
    ASSERT_NE(pauseItem, nullptr);
    EXPECT_EQ(pauseItem->getParent()->getLocalZOrder(), GameScene::kZHud);
    EXPECT_TRUE(play->rolesOnPillar);
    EXPECT_FALSE(play->isDead);
}

TEST_F(PlaySceneTest, TheRunStartsMovingOneSecondAfterSetUp) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    const float trunkY = play->pillar1->getPositionY();
    // 55 steps are just under one second at 60 steps a second, and the next 10 take the run past
    // it.
    engine.step(55);
    EXPECT_FALSE(play->isRunning);
    EXPECT_FLOAT_EQ(play->pillar1->getPositionY(), trunkY);
    engine.step(10);
    EXPECT_TRUE(play->isRunning);
    EXPECT_LT(play->pillar1->getPositionY(), trunkY);
    // Both timers are expected only once the run has started.
    EXPECT_TRUE(play->isScheduled(GameScene::kTimerCreateAction));
    EXPECT_TRUE(play->isScheduled(GameScene::kTimerCreateObs));
}

TEST_F(PlaySceneTest, DailyReviveOfferRefreshesOnANewDayOnly) {
    UserDefault* store = UserDefault::getInstance();
    // The clock is replaced before the run starts, because the date is compared during set-up.
    setWallClock([] { return localNoonOf(2024, 5, 1); });
    startRun();
    EXPECT_EQ(store->getIntegerForKey(kKeyFileShare, 0), 1);
    // The day is stored as its midnight, although the clock says noon, so any two times on one day
    // compare equal.
    EXPECT_EQ(store->getStringForKey(kKeyShowRateDay, ""), "2024-05-01 00:00:00");

    // The offer was used; another run the same day leaves it used.
    store->setIntegerForKey(kKeyFileShare, 0);
    // If the offer were renewed at every start instead of every new day, the 0 written above would
    // turn into 1 here.
    startRun();
    EXPECT_EQ(store->getIntegerForKey(kKeyFileShare, 0), 0);

    setWallClock([] { return localNoonOf(2024, 5, 2); });
    startRun();
    EXPECT_EQ(store->getIntegerForKey(kKeyFileShare, 0), 1);
    EXPECT_EQ(store->getStringForKey(kKeyShowRateDay, ""), "2024-05-02 00:00:00");
}

TEST_F(PlaySceneTest, ScoreLabelShrinksFromTheFrameItReaches1000) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    engine.step(61);
    ASSERT_TRUE(play->isRunning);
    // The score is set directly; the label picks it up in the next step.
    GameData::getInstance()->score = 999;
    engine.step();
    EXPECT_EQ(play->scoreLabel->getString(), "999");
    EXPECT_FLOAT_EQ(play->scoreLabel->getScale(), 1.0f);
    GameData::getInstance()->score = 1000;
    engine.step();
    EXPECT_EQ(play->scoreLabel->getString(), "1000");
    // The fourth digit triggers the smaller scale in the same frame in which the text changes.
    EXPECT_FLOAT_EQ(play->scoreLabel->getScale(), 0.8f);
}

} // namespace
