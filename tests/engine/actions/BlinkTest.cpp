#include "engine/actions/Blink.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <cmath>

using namespace engine;
using testsupport::RunningSceneTest;

namespace {

using BlinkTest = RunningSceneTest;

// Blink(1 s, 5): blinks of 0.2 s = 12 steps, each hidden for its first half and shown for its second.
// Steps on a half boundary (multiples of 6) are skipped: which side they fall on is a rounding matter.
bool shownAtStep(int k) {
    return k % 12 > 6;
}

TEST_F(BlinkTest, HidesAndShowsInEvenBlinksThenRestoresVisibility) {
    node->runAction(Blink::create(1.0f, 5));
    int shown = 0, hidden = 0;
    for (int k = 1; k < 60; ++k) {
        step();
        if (k % 6 == 0) continue;
        EXPECT_EQ(node->isVisible(), shownAtStep(k)) << "step " << k;
        (node->isVisible() ? shown : hidden)++;
    }
    EXPECT_EQ(shown, 25);
    EXPECT_EQ(hidden, 25);
    step();
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(BlinkTest, RestoresTheOriginalVisibilityWhenStoppedOrFinished) {
    struct Case {
        bool visibleBefore;
        int stepsBeforeStop; // 0 lets it finish
    };
    for (Case c : {Case{true, 3}, Case{false, 3}, Case{false, 0}, Case{true, 9}}) {
        SCOPED_TRACE(::testing::Message()
                     << "visible " << c.visibleBefore << " stop after " << c.stepsBeforeStop);
        node->setVisible(c.visibleBefore);
        node->runAction(Blink::create(0.4f, 2))->setTag(5);
        if (c.stepsBeforeStop) {
            step(c.stepsBeforeStop);
            node->stopActionByTag(5);
        } else {
            step(24);
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->isVisible(), c.visibleBefore);
    }
}

} // namespace
