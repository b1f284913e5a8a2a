// Every action class: on which step it completes and the state it leaves, with linear ones also checked
// half way.
#include "engine/actions/Actions.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <functional>
#include <string>

using namespace engine;
using testsupport::RunningSceneTest;

namespace {

// Puts each action of one table through the same schedule: still running one step before its
// expected end, gone on that step, with the node in the expected state. The fixture first gives
// the node a known position, opacity and rotation; a case may then alter the node, and only after
// that is its action made and run. Cases with a half-way check are also looked at after half their
// steps. Expected values in the table therefore depend on the starting values in SetUp.
struct TimingCase {
    std::string name;
    // A factory rather than an action: the table is built when the suite is registered, the action
    // only inside its own test.
    std::function<Ptr<Action>()> make;
    // Duration times 60: 0.25 s gives 15. Instant actions take 1, as they run on the first step
    // and not inside runAction.
    int steps; // the step on which the action must complete
    std::function<void(Node&)> checkEnd;
    std::function<void(Node&)> checkHalf = {}; // after steps / 2, when the action is linear
    std::function<void(Node&)> setup = {};
};

void expectPos(Node& n, float x, float y) {
    EXPECT_NEAR(n.getPositionX(), x, 1e-3f);
    EXPECT_NEAR(n.getPositionY(), y, 1e-3f);
}

// At namespace scope because the table's callbacks are built with no fixture to capture; SetUp
// zeroes it for each test.
int gCalls = 0;

std::vector<TimingCase> cases() {
    // Values follow from position (10, 20), opacity 200, rotation 30 and an untouched scale of 1.
    // MoveBy (30, -40) ends at (40, -20) and is at (25, 0) half way. FadeTo 50 passes (200 + 50) /
    // 2 = 125. From 350 to 10 the short way is 20 degrees up, so half way reads 360, while the end
    // reads 10 and not 370.
    return {
        {"MoveTo", [] { return MoveTo::create(1.0f, Vec2(110, 220)); }, 60,
         [](Node& n) { expectPos(n, 110, 220); }, [](Node& n) { expectPos(n, 60, 120); }},
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(30, -40)); }, 30,
         [](Node& n) { expectPos(n, 40, -20); }, [](Node& n) { expectPos(n, 25, 0); }},
        {"RotateTo", [] { return RotateTo::create(1.0f, 90); }, 60,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 90); },
         [](Node& n) { EXPECT_NEAR(n.getRotation(), 60, 1e-3f); }},
        {"RotateToTakesTheShortWay", [] { return RotateTo::create(1.0f, 10); }, 60,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 10); },
         [](Node& n) { EXPECT_NEAR(n.getRotation(), 360, 1e-3f); }, [](Node& n) { n.setRotation(350); }},
        {"RotateBy", [] { return RotateBy::create(0.25f, -90); }, 15,
         [](Node& n) { EXPECT_NEAR(n.getRotation(), -60, 1e-3f); }},
        {"ScaleToUniform", [] { return ScaleTo::create(1.0f, 2.0f); }, 60,
         [](Node& n) {
             EXPECT_FLOAT_EQ(n.getScaleX(), 2);
             EXPECT_FLOAT_EQ(n.getScaleY(), 2);
         },
         [](Node& n) { EXPECT_NEAR(n.getScaleY(), 1.5f, 1e-4f); }},
        {"ScaleToXY", [] { return ScaleTo::create(0.5f, 0.5f, 3.0f); }, 30,
         [](Node& n) {
             EXPECT_FLOAT_EQ(n.getScaleX(), 0.5f);
             EXPECT_FLOAT_EQ(n.getScaleY(), 3);
         }},
        {"ScaleByUniform", [] { return ScaleBy::create(1.0f, 3.0f); }, 60,
         [](Node& n) {
             // The factor applies to the scale of 2 set up below: 2 * 3 = 6, with half way at 2 +
             // 4 / 2 = 4.
             EXPECT_FLOAT_EQ(n.getScaleX(), 6);
             EXPECT_FLOAT_EQ(n.getScaleY(), 6);
         },
         [](Node& n) { EXPECT_NEAR(n.getScaleX(), 4, 1e-4f); }, [](Node& n) { n.setScale(2); }},
        {"ScaleByXY", [] { return ScaleBy::create(0.5f, 2.0f, 0.5f); }, 30,
         [](Node& n) {
             EXPECT_FLOAT_EQ(n.getScaleX(), 2);
             EXPECT_FLOAT_EQ(n.getScaleY(), 0.5f);
         }},
        {"FadeTo", [] { return FadeTo::create(1.0f, 50); }, 60,
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 50); }, [](Node& n) { EXPECT_EQ(n.getOpacity(), 125); }},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, 30, [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 155); }, [](Node& n) { n.setOpacity(55); }},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, 30, [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"Blink", [] { return Blink::create(1.0f, 5); }, 60, [](Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"DelayTime", [] { return DelayTime::create(0.5f); }, 30, [](Node& n) { expectPos(n, 10, 20); }},
        {"Hide", [] { return Hide::create(); }, 1, [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"Show",
         [] { return Show::create(); },
         1,
         [](Node& n) { EXPECT_TRUE(n.isVisible()); },
         {},
         [](Node& n) { n.setVisible(false); }},
        {"CallFunc", [] { return CallFunc::create([] { ++gCalls; }); }, 1,
         [](Node&) { EXPECT_EQ(gCalls, 1); }},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, 1,
         [](Node& n) { EXPECT_EQ(n.getParent(), nullptr); }},
        {"Sequence",
         [] {
             return Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10)));
         },
         60, [](Node& n) { expectPos(n, 20, 30); }, [](Node& n) { expectPos(n, 20, 20); }},
        {"SequenceFromVector",
         [] {
             // The delay takes the first 15 steps, so at the half-way check the node has not moved
             // yet.
             return Sequence::createWithVector({DelayTime::create(0.25f), MoveTo::create(0.25f, Vec2(0, 0))});
         },
         30, [](Node& n) { expectPos(n, 0, 0); }, [](Node& n) { expectPos(n, 10, 20); }},
        {"SequenceOfInstantsFinishesOnItsFirstStep",
         [] { return Sequence::create(Hide::create(), CallFunc::create([] { ++gCalls; }), Show::create()); },
         1,
         [](Node& n) {
             // Hide ran first in the same step, so being visible shows that Show ran as well.
             EXPECT_TRUE(n.isVisible());
             EXPECT_EQ(gCalls, 1);
         }},
        {"Spawn", [] { return Spawn::create(MoveTo::create(1.0f, Vec2(70, 80)), FadeOut::create(0.5f)); }, 60,
         [](Node& n) {
             expectPos(n, 70, 80);
             EXPECT_EQ(n.getOpacity(), 0);
         },
         [](Node& n) {
             // The move is half done, (10 + 30, 20 + 30), while the shorter fade has just ended
             // and must stay at 0 from here on.
             expectPos(n, 40, 50);
             EXPECT_EQ(n.getOpacity(), 0);
         }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, Vec2(4, 0)), 3); }, 45,
         [](Node& n) { expectPos(n, 22, 20); }},
        {"RepeatOfSequence",
         [] {
             // One round is 0.2 s, or 12 steps, and adds 1 to x; five rounds make 60 steps and 10
             // + 5 = 15.
             return Repeat::create(
                 Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), DelayTime::create(0.1f)), 5);
         },
         60, [](Node& n) { expectPos(n, 15, 20); }},
        {"EaseSineIn", [] { return EaseSineIn::create(MoveTo::create(1.0f, Vec2(110, 20))); }, 60,
         [](Node& n) { expectPos(n, 110, 20); }},
        {"EaseSineOut", [] { return EaseSineOut::create(MoveTo::create(1.0f, Vec2(110, 20))); }, 60,
         [](Node& n) { expectPos(n, 110, 20); }},
        {"EaseBackIn", [] { return EaseBackIn::create(MoveTo::create(0.5f, Vec2(110, 20))); }, 30,
         [](Node& n) { expectPos(n, 110, 20); }},
        {"EaseBackOut", [] { return EaseBackOut::create(MoveTo::create(0.5f, Vec2(110, 20))); }, 30,
         [](Node& n) { expectPos(n, 110, 20); }},
        {"EaseBackInOut", [] { return EaseBackInOut::create(ScaleTo::create(0.5f, 4.0f)); }, 30,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getScaleX(), 4); }},
        {"EasedSequence",
         [] {
             return EaseBackOut::create(
                 Sequence::create(MoveTo::create(0.5f, Vec2(0, 20)), MoveTo::create(0.5f, Vec2(0, 100))));
         },
         60, [](Node& n) { expectPos(n, 0, 100); }},
    };
}

class ActionTimingTest : public RunningSceneTest, public ::testing::WithParamInterface<TimingCase> {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        gCalls = 0;
        node->setPosition(10, 20);
        node->setOpacity(200);
        node->setRotation(30);
    }
};

TEST_P(ActionTimingTest, CompletesOnTheStepItsDurationIsReachedAndLeavesItsEndState) {
    const TimingCase& c = GetParam();
    if (c.setup) c.setup(*node);
    node->runAction(c.make());
    ASSERT_EQ(node->getNumberOfRunningActions(), 1u);

    // An instant case has one step: half is 0, no step is made before the last one, and the count
    // below shows that the action is still waiting.
    const int half = c.steps / 2;
    step(half);
    if (c.checkHalf) {
        SCOPED_TRACE("half way");
        c.checkHalf(*node);
    }
    // Brings the total to steps - 1, also for odd counts: 15 gives 7 + 7 = 14.
    step(c.steps - 1 - half);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished before step " << c.steps;
    step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not finished on step " << c.steps;
    c.checkEnd(*node);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Actions, ActionTimingTest, ::testing::ValuesIn(cases()),
                         [](const auto& p) { return p.param.name; });

} // namespace
