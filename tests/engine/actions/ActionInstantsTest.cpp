// Calls and removals from inside actions: the node may lose its last owner or its actions mid-step.
#include "engine/actions/Actions.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <functional>
#include <string>

using namespace engine;
using testsupport::ProbeNode;
using testsupport::RunningSceneTest;

namespace {

// One way of wrapping a call that removes its node, with the step at which the call is due.
struct RemovalCase {
    std::string name;
    // Builds the action around the removing call.
    std::function<Ptr<Action>(Ptr<CallFunc>)> around;
    // Must be exact: the test expects the node alive after steps - 1 and destroyed after one more.
    int steps;
};

// Steps are 1/60 s long. A call that comes first is due on step 1, one behind a 0.1 s delay on
// step 6, and one behind 0.05 s on step 3, in the first round of the repeat.
std::vector<RemovalCase> removalCases() {
    return {
        {"Alone", [](Ptr<CallFunc> c) { return Ptr<Action>(c); }, 1},
        {"InSequence",
         [](Ptr<CallFunc> c) {
             return Sequence::create(DelayTime::create(0.1f), c, MoveBy::create(1.0f, Vec2(5, 5)));
         },
         6},
        {"InSpawn", [](Ptr<CallFunc> c) { return Spawn::create(c, RotateBy::create(1.0f, 90)); }, 1},
        {"InRepeat",
         [](Ptr<CallFunc> c) { return Repeat::create(Sequence::create(DelayTime::create(0.05f), c), 4); }, 3},
        {"InRepeatForever",
         [](Ptr<CallFunc> c) { return RepeatForever::create(Sequence::create(c, Blink::create(0.5f, 2))); },
         1},
        {"InEasedSequence",
         [](Ptr<CallFunc> c) {
             // Step 3 eases to about 0.078 s of the inner sequence and step 4 to about 0.105 s,
             // which passes the 0.1 s scaling.
             return EaseSineOut::create(Sequence::create(ScaleTo::create(0.1f, 2.0f), c, FadeOut::create(1)));
         },
         4}, // sin(t * pi / 2) * 1.1 s first reaches the call at 0.1 s on step 4
    };
}

class CallFuncRemovalTest : public RunningSceneTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(CallFuncRemovalTest, CallbackMayDropTheLastOwnerOfItsNode) {
    bool destroyed = false;
    Ptr<ProbeNode> probe = ProbeNode::create(&destroyed);
    // Does not count as an owner, so the callback can reach the node without keeping it alive.
    ProbeNode* raw = probe;
    scene->addChild(probe);
    bool aliveDuringCall = false;
    probe->runAction(GetParam().around(CallFunc::create([&] {
        raw->removeFromParent();
        // Recorded inside the call, because afterwards a node destroyed too early looks the same
        // as one destroyed on time.
        aliveDuringCall = !destroyed;
        raw->setPosition(1, 1); // the node is still usable until the callback returns
    })));
    probe = nullptr; // the scene is now the only owner
    // For the cases due on step 1 this is step(0), so the check below also shows that runAction()
    // alone does not make the call.
    step(GetParam().steps - 1);
    ASSERT_FALSE(destroyed);
    step();
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 1u); // the fixture's own node
    step(120);                                // nothing left behind steps a dead node
}

INSTANTIATE_TEST_SUITE_P(Containers, CallFuncRemovalTest, ::testing::ValuesIn(removalCases()),
                         [](const auto& p) { return p.param.name; });

using ActionInstantsTest = RunningSceneTest;

// Removal with cleanup, the default, drops the node's actions, so the call behind it must not run.
// The fixture still owns the node, which is why it can be examined afterwards.
TEST_F(ActionInstantsTest, RemoveSelfWithCleanupEndsTheSequenceItIsIn) {
    int after = 0;
    node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    step(3);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Five steps make 0.083 s, short of the delay; the sixth reaches 0.1 s, and the removal then takes
// away the last owner.
TEST_F(ActionInstantsTest, RemoveSelfOfTheLastOwnerDestroysTheNodeAfterTheStep) {
    bool destroyed = false;
    auto probe = ProbeNode::create(&destroyed);
    scene->addChild(probe);
    probe->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    probe = nullptr;
    step(5);
    EXPECT_FALSE(destroyed);
    step();
    EXPECT_TRUE(destroyed);
}

// Without cleanup the sequence stays registered with the detached node and goes on from where it
// was once the node is back in the scene.
TEST_F(ActionInstantsTest, RemoveSelfWithoutCleanupKeepsTheRestForLater) {
    int after = 0;
    node->runAction(Sequence::create(RemoveSelf::create(false), DelayTime::create(0.1f),
                                     CallFunc::create([&] { ++after; })));
    step(30);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(after, 0); // detached nodes do not run actions
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    step(4); // the removing step already ran the first 1/60 s of the delay
    EXPECT_EQ(after, 0);
    // The removing step, the four above and this one make six, which is the 0.1 s of the delay.
    step();
    EXPECT_EQ(after, 1);
}

// The old sequence is stopped by its own first part. Its upward move must not go on, which the y
// of 0 shows.
TEST_F(ActionInstantsTest, CallbackMayStopEveryActionAndStartANewOne) {
    int calls = 0;
    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] {
                                                               ++calls;
                                                               node->stopAllActions();
                                                               node->runAction(
                                                                   MoveBy::create(0.5f, Vec2(9, 0)));
                                                           }),
                                                           MoveBy::create(1.0f, Vec2(0, 100)))));
    // Step 1 makes the call, and the other 30 cover the 0.5 s of the new move.
    step(31);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 9, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionInstantsTest, CallbackMayRestartTheActionThatCalledIt) {
    int calls = 0;
    Ptr<Action> again;
    // The callback captures the variable by reference, since it is assigned only after the lambda
    // is built. The count lets just the first call restart the action; otherwise each rerun would
    // restart itself again.
    again = Sequence::create(CallFunc::create([&] {
                                 if (++calls == 1) {
                                     node->stopAction(again);
                                     node->runAction(again);
                                 }
                             }),
                             MoveBy::create(0.5f, Vec2(4, 0)));
    node->setPosition(0, 0);
    node->runAction(again);
    step(); // the first run stops; the rerun waits for the next step
    // The rerun makes its second call in the first of these steps and completes the 0.5 s move in
    // the last.
    step(30);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->getPositionX(), 4, 1e-4);
}

} // namespace
