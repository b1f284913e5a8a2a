// Eases reshape progress: back curves overshoot, sine curves bend, and every one ends exactly on target.
#include "engine/actions/Actions.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

using namespace engine;
using testsupport::RunningSceneTest;

namespace {

// One row of the parameterised test: the ease to wrap round a move, which ends of the 0 to 1 range
// it passes, and bounds on its progress at half time. The default bounds, 2 and -1, are loose, so
// a row tightens only the side it needs.
struct EaseCase {
    std::string name;
    std::function<Ptr<ActionInterval>(Lent<ActionInterval>)> wrap;
    bool dipsBelowStart;     // back in: goes below 0 early
    bool overshootsEnd;      // back out: goes above 1 late
    float halfWayBelow = 2;  // progress at t = 0.5 is below this
    float halfWayAbove = -1; // and above this
};

// At t = 0.5 sine in gives 1 - cos(45 degrees) = 0.293 and sine out gives sin(45 degrees) = 0.707,
// hence the narrow bounds. Back in-out must pass through the middle, 0.5.
std::vector<EaseCase> easeCases() {
    return {
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, true, false, 0.0f},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, false, true, 2, 1.0f},
        {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, true, true, 0.501f, 0.499f},
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, false, false, 0.3f, 0.29f},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, false, false, 0.71f, 0.70f},
    };
}

class EaseActionsTest : public RunningSceneTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseActionsTest, ShapesProgressAndEndsExactlyOnTarget) {
    const EaseCase& c = GetParam();
    node->setPosition(0, 0);
    // The move covers 100 units in 60 steps of 1/60 s, so x / 100 is the eased progress and step
    // 30 is half time.
    node->runAction(c.wrap(MoveTo::create(1.0f, Vec2(100, 0))));
    float lowest = 0, highest = 0;
    int lowestStep = 0, highestStep = 0;
    for (int k = 1; k <= 60; ++k) {
        step();
        const float x = node->getPositionX();
        // Strict comparisons record the first step of each extreme, and a curve that never dips
        // leaves lowest at 0.
        if (x < lowest) lowest = x, lowestStep = k;
        if (x > highest) highest = x, highestStep = k;
        if (k == 30) {
            EXPECT_LT(x / 100, c.halfWayBelow);
            EXPECT_GT(x / 100, c.halfWayAbove);
        }
    }
    if (c.dipsBelowStart) {
        EXPECT_LT(lowest, -5.0f);
        EXPECT_LT(lowestStep, 30);
    } else {
        EXPECT_GE(lowest, 0.0f);
    }
    if (c.overshootsEnd) {
        EXPECT_GT(highest, 105.0f);
        EXPECT_GT(highestStep, 30);
        // The peak must come before the last step, which shows the curve returning to its target.
        EXPECT_LT(highestStep, 60);
    } else {
        EXPECT_LE(highest, 100.0f + 1e-3f);
    }
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseActionsTest, ::testing::ValuesIn(easeCases()),
                         [](const auto& p) { return p.param.name; });

using EaseCurveTest = RunningSceneTest;

TEST_F(EaseCurveTest, SineEasingFollowsItsCurve) {
    node->setPosition(0, 0);
    node->runAction(EaseSineIn::create(MoveTo::create(1.0f, Vec2(100, 0))));
    step(20);
    // 20 steps make t = 1/3, an angle of 30 degrees, so x should be about 100 * (1 - 0.866) =
    // 13.4.
    const double t = 20.0 / 60;
    EXPECT_NEAR(node->getPositionX(), 100 * (1 - std::cos(t * std::numbers::pi / 2)), 1e-3);
}

TEST_F(EaseCurveTest, BackOutOvershootsTheLastChildOfAnEasedSequence) {
    node->setPosition(0, 0);
    node->runAction(EaseBackOut::create(
        Sequence::create(MoveTo::create(0.5f, Vec2(0, 50)), MoveTo::create(0.5f, Vec2(0, 100)))));
    float highest = 0;
    // Stops one step short of the end. Y can pass 100 only if the sequence hands progress above 1
    // on to its last child.
    for (int k = 0; k < 59; ++k) {
        step();
        highest = std::max(highest, node->getPositionY());
    }
    EXPECT_GT(highest, 105.0f);
    step();
    EXPECT_FLOAT_EQ(node->getPositionY(), 100);
}

} // namespace
