/*
 * Checks the achievement rules with no screen involved: which numbers count as complete, which
 * rung comes next, what percent a counter gives and how a description is put together. The tests
 * feed fixed inputs to the ladder and progress functions and compare the results. Only the
 * completion table goes through the stored counters; the next-rung and percent tables hand their
 * values over as arguments.
 */
#include "achievements/AchievementLadder.h"
#include "achievements/AchievementProgress.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/services/UserDefault.h"
#include "support/HeadlessEngine.h"

#include <set>
#include <vector>

using namespace engine;

namespace {

class AchievementLadderTest : public testsupport::EngineTest {
protected:
    void SetUp() override { StringMgr::getInstance()->reload(); }
};

// The field order is also the order inside the braces of the case table: {1, 99, 5999, 99, 6} is a
// best score of 99 and a total of 5999.
struct Counters {
    int newGuide, topScore, allScore, deaths, collision;
};

// Writes all five counters, so that no case inherits a value from the case before it.
void store(const Counters& c) {
    UserDefault* s = UserDefault::getInstance();
    s->setIntegerForKey(kKeyNewGuide, c.newGuide);
    s->setIntegerForKey(kKeyTopScore, c.topScore);
    s->setIntegerForKey(kKeyAllScoreAdd, c.allScore);
    s->setIntegerForKey(kKeyDeathCount, c.deaths);
    s->setIntegerForKey(kKeyCollision, c.collision);
}

// Tries each number of the list, so a rung completed too early fails the comparison just as an
// absent one does.
std::set<int> completeNow() {
    std::set<int> done;
    for (int n = 0; n < kAchievementCount; ++n)
        if (isAchievementComplete(n)) done.insert(n);
    return done;
}

TEST_F(AchievementLadderTest, EachLadderCompletesExactlyTheRungsItsCounterHasReached) {
    // Thresholds are tested from both sides. A collection count of 34 completes 13 to 16, 35 adds
    // 17 and 36 adds 18, while a total of 5999 leaves 7 open and 6000 completes it.
    const struct {
        Counters counters;
        std::set<int> complete;
    } cases[] = {
        {{0, 0, 0, 0, 0}, {}},
        {{1, 99, 5999, 99, 6}, {0}},
        {{0, 100, 6000, 100, 7}, {1, 7, 11, 13}},
        {{0, 599, 19999, 999, 34}, {1, 2, 7, 8, 11, 13, 14, 15, 16}},
        {{0, 600, 20000, 1000, 35}, {1, 2, 3, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17}},
        {{1, 2999, 29999, 1001, 36}, {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18}},
        {{1, 3000, 30000, 1001, 36}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        // The tutorial counter is a flag: only 1 completes it.
        {{2, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        store(c.counters);
        EXPECT_EQ(completeNow(), c.complete) << "best " << c.counters.topScore << ", total "
                                             << c.counters.allScore << ", deaths " << c.counters.deaths;
    }
}

TEST_F(AchievementLadderTest, NextRungIsTheFirstThresholdAboveTheSnapshot) {
    // The comparison is strict: a snapshot of 100 already holds rung 1, so the next is 2. Results
    // are achievement numbers, not positions in the ladder, and -1 means that nothing is left to
    // reach.
    const struct {
        const AchievementLadder* ladder;
        int snapshot;
        int next;
    } cases[] = {
        {&kScoreLadder, 0, 1},           {&kScoreLadder, 99, 1},        {&kScoreLadder, 100, 2},
        {&kScoreLadder, 150, 2},         {&kScoreLadder, 2999, 6},      {&kScoreLadder, 3000, -1},
        {&kScoreLadder, 99999, -1},      {&kTotalScoreLadder, 5999, 7}, {&kTotalScoreLadder, 6000, 8},
        {&kTotalScoreLadder, 30000, -1}, {&kDeathLadder, 99, 11},       {&kDeathLadder, 100, 12},
        {&kDeathLadder, 1001, -1},       {&kCollectionLadder, 0, 13},   {&kCollectionLadder, 34, 17},
        {&kCollectionLadder, 35, 18},    {&kCollectionLadder, 36, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ladder->nextRung(c.snapshot), c.next) << c.ladder->counterKey << " at " << c.snapshot;
}

TEST_F(AchievementLadderTest, NumbersOutsideTheListBelongToNoLadder) {
    // -1 and 19 lie just outside the valid range of 0 to 18.
    for (int n : {-1, 19, 1000}) {
        EXPECT_EQ(ladderOf(n), nullptr);
        EXPECT_EQ(achievementThreshold(n), 0);
        EXPECT_FALSE(isAchievementComplete(n));
        EXPECT_EQ(AchievementProgress::description(n), "");
    }
}

TEST_F(AchievementLadderTest, ProgressPercentFollowsEachCounter) {
    // The printed percent is rounded down, so 5999 of 6000 is 99.98 and prints 99. For the total
    // score the bar keeps its fraction; for deaths and the collection it is cut too, as 6 of 7
    // gives 85.71 and both values become 85.
    const struct {
        int achievement, value;
        float bar;
        int shown;
    } cases[] = {
        {7, 0, 0, 0},
        {7, 3000, 50, 50},
        {7, 5999, 99.98333f, 99},
        // A quotient taken before the multiplication would print 28 here.
        {8, 2900, 29, 29},
        {10, 29999, 99.99667f, 99},
        {11, 0, 0, 0},
        {11, 57, 57, 57},
        {12, 555, 55, 55},
        {12, 999, 99, 99},
        {13, 6, 85, 85},
        {18, 35, 97, 97},
        {16, 27, 96, 96},
        // A negative (damaged) counter shows an empty bar rather than a negative percent.
        {9, -50, 0, 0},
        // Achievements without a bar report nothing.
        {3, 500, 0, 0},
    };
    for (const auto& c : cases) {
        const AchievementProgress p = AchievementProgress::of(c.achievement, c.value);
        EXPECT_NEAR(p.barValue, c.bar, 1e-3) << "achievement " << c.achievement << " at " << c.value;
        EXPECT_EQ(p.shownPercent, c.shown) << "achievement " << c.achievement << " at " << c.value;
    }
}

TEST_F(AchievementLadderTest, DescriptionsCarryTheThresholdBetweenTheirTwoTexts) {
    StringMgr* s = StringMgr::getInstance();
    EXPECT_EQ(AchievementProgress::description(0), s->getValue("Ache0Wenzi"));
    EXPECT_EQ(AchievementProgress::description(3),
              s->getValue("AChe1Wenzi1") + "600" + s->getValue("AChe1Wenzi2"));
    EXPECT_EQ(AchievementProgress::description(9),
              s->getValue("Ache7Wenzi") + "20000" + s->getValue("AChe1Wenzi2"));
    EXPECT_EQ(AchievementProgress::description(12),
              s->getValue("Ache11Wenzi1") + "1000" + s->getValue("Ache11Wenzi2"));
    EXPECT_EQ(AchievementProgress::description(18),
              s->getValue("Ache13Wenzi1") + "36" + s->getValue("Ache13Wenzi2"));
    // The comparisons above would also hold with empty texts on both sides, so one text must have
    // content.
    EXPECT_NE(s->getValue("Ache13Wenzi1"), "");
}

} // namespace
