// Sequence, Spawn, Repeat and RepeatForever: time carried across children and iterations, children passed
// over within one step, and moves that start from where the node is.
#include "engine/actions/Actions.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using testsupport::RunningSceneTest;

namespace {

using CompositeActionsTest = RunningSceneTest;

// Steps containers of actions and compares the node with computed positions, call counts and
// traces. The usual step is a sixtieth of a second; some tests pass a longer one as the second
// argument of step, so that several children or rounds fit into it. Endless repeats are followed
// for 600 steps to show that rounding does not pile up. Other tests change the position or run a
// second move while one is under way, which shows when a start is captured and that moves add up.
TEST_F(CompositeActionsTest, RepeatedSequenceOfMovesDoesNotDrift) {
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), MoveBy::create(0.25f, Vec2(0, 10)))));
    for (int k = 1; k <= 600; ++k) {
        step();
        // Worked out afresh from k in double, so the expected path gathers no error of its own.
        const double t = k / 60.0;
        // The small addition keeps a quotient that rounds to just under a whole number from
        // counting as the round before.
        const double cycles = std::floor(t / 0.5 + 1e-9);
        const double r = t - cycles * 0.5;
        // At k = 50, t is 0.833, one round is done and r is 0.333: x = 10 + 10 = 20 and y = 10 +
        // 10 * 0.083 / 0.25 = 13.33.
        const double x = 10 * cycles + 10 * std::min(r, 0.25) / 0.25;
        const double y = 10 * cycles + 10 * std::max(0.0, r - 0.25) / 0.25;
        ASSERT_NEAR(node->getPositionX(), x, 1e-3) << "step " << k;
        ASSERT_NEAR(node->getPositionY(), y, 1e-3) << "step " << k;
    }
    EXPECT_NEAR(node->getPositionX(), 200, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 200, 1e-3);
}

TEST_F(CompositeActionsTest, RepeatForeverCallsOnTheSameStepOfEveryRound) {
    // The frame count is read in the middle of a step that it does not include yet, hence the 1
    // added: it reads 59 during step 60.
    std::vector<uint64_t> calledOn;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([&] { calledOn.push_back(Director::getInstance()->getTotalFrames() + 1); }))));
    step(600);
    EXPECT_EQ(calledOn, (std::vector<uint64_t>{60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
}

TEST_F(CompositeActionsTest, LeftoverTimeCarriesIntoTheNextChild) {
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))));
    // The first move uses 0.1 s; the 0.05 s left over is half of the second, giving y = 5.
    step(1, 0.15f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-4);
}

TEST_F(CompositeActionsTest, OneLongStepStartsAndFinishesEveryChildItPasses) {
    std::vector<std::string> trace;
    auto mark = [&](const char* what) { return CallFunc::create([&trace, what] { trace.push_back(what); }); };
    node->setPosition(0, 0);
    node->runAction(Sequence::create(mark("a"), DelayTime::create(0.05f), mark("b"), mark("c"),
                                     MoveBy::create(0.05f, Vec2(7, 0)), mark("d"), DelayTime::create(1.0f),
                                     mark("e")));
    // After the short delay and the move, 0.4 s is left and goes into the long delay, so e has to
    // wait. The next 0.6 s completes it.
    step(1, 0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_NEAR(node->getPositionX(), 7, 1e-5);
    step(1, 0.6f);
    EXPECT_EQ(trace.back(), "e");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, RepeatRunsEveryIterationEvenWhenOneStepCoversThemAll) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.1f)), 5));
    step(1, 1.0f);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, RepeatOfInstantsFinishesOnItsFirstStep) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    step();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, RepeatForeverOfAnInstantRunsItOncePerStep) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // An instant takes no time, so an endless repeat that went on within a step would never
    // return; it stops after one round, unlike the finite Repeat, which runs its rounds at once.
    step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(CompositeActionsTest, SpawnChildrenFinishAtTheirOwnTimes) {
    int calls = 0;
    node->setPosition(0, 0);
    node->runAction(Spawn::create(MoveBy::create(0.25f, Vec2(30, 0)), FadeOut::create(1.0f),
                                  CallFunc::create([&] { ++calls; })));
    step();
    EXPECT_EQ(calls, 1);
    step(14);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
    EXPECT_GT(node->getOpacity(), 0);
    step(45);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, MoveToStartsFromThePositionAtItsStart) {
    node->setPosition(0, 0);
    node->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100, 0))));
    step(10);
    node->setPosition(50, 50); // moved by someone else while the delay runs
    // Step 45 is half way through the move: 30 steps of delay, then 15 of 30. From (50, 50) to
    // (100, 0) that is (75, 25).
    step(35);
    EXPECT_NEAR(node->getPositionX(), 75, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
}

TEST_F(CompositeActionsTest, MoveByComposesWithOtherMoves) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    node->setPositionY(100); // a direct change is kept, not overwritten
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}

TEST_F(CompositeActionsTest, MoveToComposesWithAMoveByAndAloneEndsExactlyOnItsTarget) {
    node->setPosition(0, 0);
    node->runAction(EaseBackInOut::create(MoveTo::create(0.7f, Vec2(0, -70))));
    step(12);
    node->runAction(MoveBy::create(0.5f, Vec2(0, 70))); // joins the move-to half-way
    // The eased move takes 42 steps in all and the other 30, so both are over. Neither may
    // overwrite the other's share: -70 + 70 = 0.
    step(60);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3) << "the two paths add up";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->setPosition(3.3f, 7.1f);
    node->runAction(EaseBackInOut::create(MoveTo::create(0.7f, Vec2(-12.345f, 98.7f))));
    step(45);
    // Compared exactly, with no tolerance: adding up steps could leave a rounding error, so the
    // move has to end on the target itself.
    EXPECT_EQ(node->getPosition(), Vec2(-12.345f, 98.7f)) << "alone, exactly on the target";
}

TEST_F(CompositeActionsTest, RepeatedMoveToRestartsFromItsOwnEnd) {
    // Each round's move-to captures the start anew, so a repeated move-to stays at its target.
    node->setPosition(0, 0);
    node->runAction(Repeat::create(MoveTo::create(0.5f, Vec2(40, 0)), 2));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    // Fifteen steps into the second round, which goes from 40 to 40. Starting again from 0 would
    // give 20 here.
    step(30);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(15);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, StoppingAContainerStopsTheRunningChild) {
    node->setVisible(true);
    auto seq = Sequence::create(DelayTime::create(0.1f), Blink::create(1.0f, 10));
    node->runAction(seq);
    // Each blink lasts 0.1 s, six steps, and hides the node for the first three.
    step(6 + 2); // inside the first hidden half of the blink
    ASSERT_FALSE(node->isVisible());
    node->stopAction(seq);
    EXPECT_TRUE(node->isVisible());
    step(30);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(CompositeActionsTest, NullChildrenAreSkipped) {
    node->setPosition(0, 0);
    Ptr<ActionInterval> none;
    auto seq = Sequence::create(none, MoveBy::create(0.5f, Vec2(5, 0)), none);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.5f);
    node->runAction(seq);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    // Nothing left: a sequence of no length that ends on its first step.
    auto empty = Sequence::create(none, none);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0);
    node->runAction(empty);
    step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A wrapper with no child gives null, whereas a sequence of nothing is still an action that
    // can run.
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

} // namespace
