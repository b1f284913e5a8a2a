// Running, finding and stopping actions, by object and by tag, and what an action may do to the manager
// while it is being stepped.
#include "engine/actions/Actions.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testsupport::RunningSceneTest;

namespace {

using ActionManagerTest = RunningSceneTest;

// Drives the manager through a node's own calls, then checks positions, opacity, action counts or
// a trace of callbacks after a known number of steps. A default step is a sixtieth of a second, so
// a one-second move of 60 units covers one unit per step, and the expected numbers follow from
// that. Tags are set before an action is run, so it can be looked up from the start. Several tests
// change the running actions or the active targets from a CallFunc, inside the very step that is
// being made.
Ptr<Action> tagged(Ptr<Action> a, int tag) {
    a->setTag(tag);
    return a;
}

TEST_F(ActionManagerTest, RunActionRetainsItAndReleasesItWhenDone) {
    Action* raw = node->runAction(tagged(MoveBy::create(0.1f, Vec2(1, 0)), 3));
    EXPECT_EQ(raw->getReferenceCount(), 1); // the manager's only
    EXPECT_EQ(node->getActionByTag(3), raw);
    // A second reference keeps the action alive past its end; without it raw would dangle and the
    // count could not be read. The move lasts 0.1 s, so the sixth step ends it.
    auto watch = Ptr<Action>::share(raw);
    step(6);
    EXPECT_EQ(watch->getReferenceCount(), 1); // ours only: the manager let go
    EXPECT_EQ(node->getActionByTag(3), nullptr);
}

TEST_F(ActionManagerTest, GetAndStopByTag) {
    auto a = tagged(MoveBy::create(1.0f, Vec2(60, 0)), 1);
    auto b = tagged(MoveBy::create(1.0f, Vec2(0, 60)), 2);
    auto c = tagged(RotateBy::create(1.0f, 60), 2);
    auto d = tagged(FadeOut::create(0.75f), 2);
    for (Action* x : {a.get(), b.get(), c.get(), d.get()})
        node->runAction(x);
    node->setPosition(0, 0);

    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(2), 3u);
    EXPECT_EQ(node->getActionByTag(2), b.get()); // the first run with that tag
    EXPECT_EQ(node->getActionByTag(9), nullptr);

    // b never gets a step, which is why y is still 0 half a second later.
    node->stopActionByTag(2); // one: b
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(2), 2u);
    EXPECT_EQ(node->getActionByTag(2), c.get());
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    EXPECT_NEAR(node->getRotation(), 30, 1e-3);

    node->stopAllActionsByTag(2); // c and d
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getRotation(), 30, 1e-3);
    // The fade had run 0.5 s of its 0.75 s: 255 * (1 - 2/3) = 85.
    EXPECT_EQ(node->getOpacity(), 85); // stopped two thirds of the way
}

TEST_F(ActionManagerTest, StoppingATaggedSequenceStopsItsChildren) {
    node->setPosition(0, 0);
    node->runAction(tagged(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                                  MoveBy::create(0.5f, Vec2(0, 10)))),
                           16));
    // 0.75 s finishes the first move (x = 10) and half of the second (y = 5), so the stop comes in
    // the middle of a child.
    step(45);
    ASSERT_NE(node->getActionByTag(16), nullptr);
    node->stopActionByTag(16);
    const Vec2 at = node->getPosition();
    step(60);
    EXPECT_EQ(node->getPosition(), at);
    EXPECT_NEAR(at.x, 10, 1e-3);
    EXPECT_NEAR(at.y, 5, 1e-3);
}

TEST_F(ActionManagerTest, ActionRunDuringAStepFirstMovesOnTheNext) {
    auto other = Node::create();
    scene->addChild(other);
    node->setPosition(0, 0);
    node->runAction(CallFunc::create([&] {
        node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
        other->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    }));
    // The callback runs in this step, but neither new move gets any of its time, whether its
    // target already had a running action or not.
    step();
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionX(), 0);
    step();
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
    EXPECT_NEAR(other->getPositionX(), 1, 1e-4);
}

TEST_F(ActionManagerTest, ActionStoppedByAnEarlierOneInTheSameStepDoesNotRun) {
    node->setPosition(0, 0);
    auto later = MoveBy::create(1.0f, Vec2(60, 0));
    // Run first, so it is stepped first and stops the move before the move has had any time; ten
    // steps would otherwise carry the node to 10.
    node->runAction(CallFunc::create([&] { node->stopAction(later); }));
    node->runAction(later);
    step(10);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedAndDetachedNodesKeepTheirActionsWaiting) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    step(10);
    node->pause();
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    node->resume();
    // Resumed beforehand, so only being out of the scene holds the move back. The false argument
    // keeps the action, which goes on from 10 once the node is added again.
    node->removeFromParentAndCleanup(false);
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    scene->addChild(node);
    step(10);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    node->removeFromParent(); // with clean-up: the action is gone
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    step(10);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
}

TEST_F(ActionManagerTest, TargetsStepInTheOrderTheirRunningActionsStarted) {
    std::string trace;
    // Each recorder adds one letter per step, since a repeated instant runs once a step. name is
    // captured by value because the callback outlives this call.
    auto recorder = [&trace](char name) {
        return RepeatForever::create(CallFunc::create([&trace, name] { trace += name; }));
    };
    std::vector<Ptr<Node>> nodes;
    std::vector<Action*> running;
    for (char name = 'a'; name <= 'h'; ++name) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
        running.push_back(nodes.back()->runAction(recorder(name)));
    }
    const auto stepped = [&] {
        trace.clear();
        step();
        return trace;
    };
    EXPECT_EQ(stepped(), "abcdefgh");

    nodes[1]->stopAllActions(); // run again: to the end
    nodes[1]->runAction(recorder('b'));
    // Stopping a target's only action by itself costs it its place just as stopAllActions does, so
    // c comes after b.
    nodes[2]->stopAction(running[2]);
    nodes[2]->runAction(recorder('c'));
    EXPECT_EQ(stepped(), "adefghbc");

    for (int k : {0, 3, 5, 6}) // most leave: the rest keep their order
        nodes[k]->stopAllActions();
    nodes[0]->runAction(CallFunc::create([&trace] { trace += 'A'; })); // done on its first step
    EXPECT_EQ(stepped(), "ehbcA");
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
    // The one-shot action finished and gave up the target's place, so a joins at the end like a
    // new target and d follows it.
    nodes[0]->runAction(recorder('a'));
    nodes[3]->runAction(recorder('d'));
    EXPECT_EQ(stepped(), "ehbcad");
}

// Whether a target is active may change at any moment, also from an action stepped just before it: the
// later target is then skipped, or stepped, in that very step.
TEST_F(ActionManagerTest, ATargetStopsOrStartsInTheStepThatPausedOrEnteredIt) {
    struct Case {
        const char* what;
        bool activeBefore;
        std::function<void(Node*)> change;
        int movedInThatStep;
    };
    const Case cases[] = {
        {"paused", true, [](Node* n) { n->pause(); }, 0},
        {"taken out of the scene", true, [](Node* n) { n->removeFromParentAndCleanup(false); }, 0},
        {"resumed", false, [](Node* n) { n->resume(); }, 1},
        {"brought into the scene", false, [this](Node* n) { scene->addChild(n); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto later = Node::create();
        later->setPosition(0, 0);
        // This case needs a target with no parent, so it is neither added nor paused here: being
        // outside is what makes it inactive.
        const bool outside = std::string(c.what) == "brought into the scene";
        if (!outside) scene->addChild(later);
        if (!c.activeBefore && !outside) later->pause();
        // The earlier target's action was run first, so it steps first.
        node->runAction(CallFunc::create([&] { c.change(later); }));
        later->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
        step();
        EXPECT_NEAR(later->getPositionX(), c.movedInThatStep, 1e-4);
        later->removeFromParent();
    }
}

} // namespace
