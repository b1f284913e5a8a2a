// Keyed and one-shot timers, per-step updates, changes made from inside callbacks, the time scale, and
// nodes outside the running scene.
#include "engine/runtime/Scheduler.h"
#include "engine/actions/Actions.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testsupport::ProbeNode;
using testsupport::RunningSceneTest;

namespace {

// Step numbers start at 1, and at 60 steps a second an interval of 0.25 s is 15 of them, so tests
// can compare lists of step numbers instead of counting calls.
class SchedulerTest : public RunningSceneTest {
protected:
    uint64_t frame() const { return Director::getInstance()->getTotalFrames() + 1; } // the step running now
    std::vector<uint64_t> calls;
    auto recorder() {
        return [this](float) { calls.push_back(frame()); };
    }
};

TEST_F(SchedulerTest, RepeatingTimerKeepsItsRhythm) {
    node->schedule(recorder(), 0.25f, "tick");
    step(60);
    EXPECT_EQ(calls, (std::vector<uint64_t>{15, 30, 45, 60}));
}

// The second schedule comes after 20 steps, 0.33 s, which is already past 0.25 s, so the next step
// calls. The time over is carried on, not dropped: 21 steps less 15 leaves 6, so only 9 more are
// needed and the next call falls at 30, not at 36.
TEST_F(SchedulerTest, ReschedulingAKeyOnlyChangesItsInterval) {
    node->schedule(recorder(), 0.5f, "tick");
    step(20);
    int replacementCalls = 0;
    node->schedule([&](float) { ++replacementCalls; }, 0.25f, "tick");
    step(40);
    // The time already run (20 steps) counts towards the new interval: due at once, then every 15 steps.
    EXPECT_EQ(calls, (std::vector<uint64_t>{21, 30, 45, 60}));
    // Scheduling again under a key in use keeps the first callback; the new one is not called.
    EXPECT_EQ(replacementCalls, 0);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItself) {
    int n = 0;
    node->schedule(
        [&](float) {
            if (++n == 3) node->unschedule("self");
        },
        0.0f, "self");
    step(10);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(node->isScheduled("self"));
}

// Step 1 runs a, which removes b before its turn, then c, which removes a. In steps 2 and 3 only c
// is left, and its unschedule names a key already gone, which must do no harm.
TEST_F(SchedulerTest, CallbackMayUnscheduleOtherTimersEarlierOrLater) {
    std::vector<std::string> order;
    node->schedule(
        [&](float) {
            order.push_back("a");
            node->unschedule("b"); // later in this very step: must not run
        },
        0.0f, "a");
    node->schedule([&](float) { order.push_back("b"); }, 0.0f, "b");
    node->schedule(
        [&](float) {
            order.push_back("c");
            node->unschedule("a"); // already ran in this step
        },
        0.0f, "c");
    step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "c", "c"}));
}

TEST_F(SchedulerTest, CallbackMayDropEveryTimerAndTheUpdateOfItsNode) {
    auto probe = ProbeNode::create(nullptr);
    scene->addChild(probe);
    int updates = 0, ticks = 0;
    probe->onUpdate = [&](float) { ++updates; };
    probe->scheduleUpdate();
    probe->schedule([&](float) { ++ticks; }, 0.0f, "other");
    // 0.05 s is 3 steps. The update runs before the timers, and "other" was scheduled before
    // "stopper", so both still get their third call in the step that removes them.
    probe->scheduleOnce([&](float) { probe->unscheduleAllCallbacks(); }, 0.05f, "stopper");
    step(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(probe->isScheduled("other"));
}

TEST_F(SchedulerTest, OneShotTimersRunOnceAfterTheirDelay) {
    node->scheduleOnce(recorder(), 0.5f, "once");
    EXPECT_TRUE(node->isScheduled("once"));
    step(90);
    EXPECT_EQ(calls, (std::vector<uint64_t>{30}));
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, OneShotScheduledInsideACallbackWaitsForTheNextStep) {
    node->scheduleOnce(
        [&](float) {
            calls.push_back(frame());
            // Made in step 6 with no delay at all; were it taken up by the same pass over the
            // timers, the list would read 6, 6.
            node->scheduleOnce(recorder(), 0.0f, "second");
        },
        0.1f, "first");
    step(10);
    EXPECT_EQ(calls, (std::vector<uint64_t>{6, 7}));
}

TEST_F(SchedulerTest, RepeatCountAndDelay) {
    node->schedule(recorder(), 0.1f, 2, 0.5f, "limited"); // first after the delay, then two repeats
    step(120);
    EXPECT_EQ(calls, (std::vector<uint64_t>{30, 36, 42}));
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersInTheOrderScheduled) {
    std::vector<std::string> order;
    auto second = ProbeNode::create(nullptr);
    auto first = ProbeNode::create(nullptr);
    scene->addChild(second);
    scene->addChild(first);
    first->onUpdate = [&](float) { order.push_back("first"); };
    second->onUpdate = [&](float) { order.push_back("second"); };
    // Scheduled ahead of both updates and still last. Likewise second joins the scene before first
    // but is updated after it, since the order of the scheduleUpdate calls counts.
    node->schedule([&](float) { order.push_back("timer"); }, 0.0f, "t");
    first->scheduleUpdate();
    second->scheduleUpdate();
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "timer"}));
}

TEST_F(SchedulerTest, TimerCallbackMayDropTheLastOwnerOfItsNode) {
    bool destroyed = false;
    auto probe = ProbeNode::create(&destroyed);
    // The callback uses a plain pointer because a Ptr held in it would be one more owner, and
    // because probe itself is null by the time it runs.
    ProbeNode* raw = probe;
    scene->addChild(probe);
    bool aliveDuringCall = false;
    probe->scheduleOnce(
        [&, raw](float) {
            raw->removeFromParent();
            aliveDuringCall = !destroyed;
            raw->setTag(7); // still a valid node until the callback returns
        },
        0.05f, "bye");
    // Leaves the scene as the owner, so removeFromParent in the callback drops the last lasting
    // reference; only a hold kept for the length of the call keeps the node alive until it
    // returns.
    probe = nullptr;
    step(3);
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_TRUE(destroyed);
    step(5);
}

TEST_F(SchedulerTest, UpdateMayDropTheLastOwnerOfItsNode) {
    bool destroyed = false;
    auto probe = ProbeNode::create(&destroyed);
    ProbeNode* raw = probe;
    scene->addChild(probe);
    bool aliveDuringCall = false;
    // This function is stored in the node itself, so destroying the node during the call would
    // also destroy the captures it is still using.
    probe->onUpdate = [&, raw](float) {
        raw->removeFromParent();
        aliveDuringCall = !destroyed;
    };
    probe->scheduleUpdate();
    probe = nullptr;
    step();
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_TRUE(destroyed);
    step(2);
}

TEST_F(SchedulerTest, TimeScaleAppliesToActionsTimersAndUpdates) {
    // At half speed 60 steps count as 0.5 s. The move is then half done at 30, the 1 s timer waits
    // until step 120, and each update is given 0.5/60 s.
    scheduler().setTimeScale(0.5f);
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node->schedule(recorder(), 1.0f, "slow");
    auto probe = ProbeNode::create(nullptr);
    scene->addChild(probe);
    float seen = 0;
    probe->onUpdate = [&](float dt) { seen = dt; };
    probe->scheduleUpdate();
    step(60);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_FLOAT_EQ(seen, 0.5f / 60);
    EXPECT_TRUE(calls.empty());
    step(60);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(calls, (std::vector<uint64_t>{120}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneDoNotRunTimersOrActions) {
    Ptr<Scene> offstage = Scene::create(); // never run by the director
    struct Case {
        const char* name;
        std::function<void(Node&)> prepare;
    };
    const Case cases[] = {
        {"never added", [](Node&) {}},
        {"in a scene that is not running", [&](Node& n) { offstage->addChild(&n); }},
        {"removed without clean-up",
         [&](Node& n) {
             scene->addChild(&n);
             n.removeFromParentAndCleanup(false);
         }},
        {"paused",
         [&](Node& n) {
             scene->addChild(&n);
             n.pause();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto probe = ProbeNode::create(nullptr);
        int ticks = 0, updates = 0;
        probe->onUpdate = [&](float) { ++updates; };
        // Comes before anything is scheduled, so the timers and the action are added to a node
        // already outside or paused, and must start out waiting.
        c.prepare(*probe);
        probe->scheduleUpdate();
        probe->schedule([&](float) { ++ticks; }, 0.0f, "t");
        probe->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
        step(10);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(probe->getPositionX(), 0);
        EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
        EXPECT_TRUE(probe->isScheduled("t"));
        probe->removeFromParent();
        // The callbacks refer to ticks and updates of this pass of the loop, so they are
        // unscheduled before those go.
        probe->cleanup();
    }
}

} // namespace

namespace {

// A scheduler that goes away with timers still pending frees them, and with them what their callbacks hold.
TEST(SchedulerOwnership, PendingTimersDieWithTheScheduler) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    {
        Scheduler scheduler;
        scheduler.schedule([held](float) {}, nullptr, 1.0f, Scheduler::kRepeatForever, 0, "pending");
        scheduler.schedule([held](float) {}, nullptr, 0.5f, 2, 1.0f, "delayed");
        // From here only the copies captured by the two callbacks keep the number alive, one in a
        // timer running its interval and one still in its delay.
        held.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

} // namespace
