/*
 * Drives the Director through a headless engine, where time passes only when a test steps it or
 * asks for a step. Pushes, pops and replacements are requests that a later step carries out, so
 * the tests ask, step, and then look at tick counts, the scene stack and destruction flags. Where
 * a test wants to see the Director let go of a scene, it first drops its own handle in an inner
 * scope. Fades additionally shut out touches from the moment they are requested.
 */
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A scene that counts its own timer ticks and remembers whether it was destroyed.
class CountingScene : public Scene {
public:
    static Ptr<CountingScene> make(bool* destroyed = nullptr) {
        auto s = makeInit<CountingScene>();
        s->destroyed = destroyed;
        // The timer captures a raw pointer because the scene owns the timer; an owning handle
        // would make the scene keep itself alive. Interval 0 ticks once per step.
        s->schedule([p = s.get()](float) { ++p->ticks; }, 0, "count");
        return s;
    }
    ~CountingScene() override {
        if (destroyed) *destroyed = true;
    }
    int ticks = 0;
    bool* destroyed = nullptr;
};

TEST(Director, FixedHeightPolicyFollowsTheOutputAspect) {
    testsupport::HeadlessEngine e(900, 1200);
    Director* d = Director::getInstance();
    EXPECT_FLOAT_EQ(d->getVisibleSize().height, 1209.6f);
    // The height is fixed at 1209.6 and the width follows the output: 900 * 1209.6 / 1200 = 907.2.
    EXPECT_NEAR(d->getVisibleSize().width, 900 * 1209.6f / 1200, 1e-3);
    // Pixel (0, 0) is the top-left corner; world y grows upward.
    Vec2 top = d->convertToGL(Vec2(0, 0));
    EXPECT_NEAR(top.y, 1209.6f, 1e-3);
}

TEST(Director, PushPausesTheSceneUnderneathAndPopResumesIt) {
    testsupport::HeadlessEngine e;
    Director* d = Director::getInstance();
    auto base = CountingScene::make();
    d->runWithScene(base);
    e.step(3);
    EXPECT_EQ(base->ticks, 3);
    bool overDestroyed = false;
    {
        // Once this handle goes, the pop can destroy the scene.
        auto over = CountingScene::make(&overDestroyed);
        d->pushScene(over);
    }
    e.step(3);
    // The push applies at the start of the next step, so the base ran no further once it was covered.
    EXPECT_EQ(base->ticks, 3);
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    d->popScene();
    e.step(2);
    EXPECT_TRUE(overDestroyed);
    // The pop takes effect at the start of the next step, so both steps tick the base: 3 + 2 = 5.
    EXPECT_EQ(base->ticks, 5);
    EXPECT_EQ(d->getRunningScene(), base.get());
}

TEST(Director, SceneChangesAskedForDuringAStepWaitForTheNextOne) {
    testsupport::HeadlessEngine e;
    Director* d = Director::getInstance();
    auto first = CountingScene::make();
    d->runWithScene(first);
    auto second = CountingScene::make();
    d->replaceScene(second);
    EXPECT_EQ(d->getRunningScene(), first.get());
    e.step();
    EXPECT_EQ(d->getRunningScene(), second.get());
    // The test's own handle keeps the replaced scene alive for this check.
    EXPECT_FALSE(first->isRunning());
}

TEST(Director, FadeSwapsAtHalfTimeBlocksTouchesAndDestroysTheOldScene) {
    testsupport::HeadlessEngine e;
    Director* d = Director::getInstance();
    bool oldDestroyed = false;
    {
        auto old = CountingScene::make(&oldDestroyed);
        d->runWithScene(old);
    }
    auto next = CountingScene::make();
    int touches = 0;
    auto listener = EventListenerTouchOneByOne::create();
    // Counts the touch and claims it, since the result is true from the first touch on.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touches > 0; };
    d->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, next);
    d->replaceSceneWithFade(next, 1.0f);
    // 29 steps are 0.483 s, just short of half of the 1 s fade.
    e.step(29);
    EXPECT_FALSE(oldDestroyed);
    EXPECT_TRUE(d->isInTransition());
    e.step(1); // 30 steps = 0.5 s: the swap
    EXPECT_TRUE(oldDestroyed);
    EXPECT_EQ(d->getRunningScene(), next.get());
    e.touchDown(Vec2(10, 10));
    e.touchUp(Vec2(10, 10));
    EXPECT_EQ(touches, 0);
    // These 30 steps bring the total to 60, the full second, after which touches get through
    // again.
    e.step(30);
    EXPECT_FALSE(d->isInTransition());
    e.touchDown(Vec2(10, 10));
    EXPECT_EQ(touches, 1);
}

} // namespace

namespace {

TEST(Director, AFadeCancelsFingersAlreadyDownSoTheirReleaseFiresNothing) {
    testsupport::HeadlessEngine e;
    Director* d = Director::getInstance();
    auto old = Scene::create();
    d->runWithScene(old);
    std::string log;
    auto l = EventListenerTouchOneByOne::create();
    // The listener must claim the touch to be told later how it ended.
    l->onTouchBegan = [&](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch*, Event*) { log += "ended "; };
    l->onTouchCancelled = [&](Touch*, Event*) { log += "cancelled "; };
    d->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, old);
    e.touchDown(Vec2(10, 10));
    d->replaceSceneWithFade(Scene::create(), 0.4f);
    e.touchUp(Vec2(10, 10));
    // No step has run since the request, so the fade must cancel the finger at once; an exact
    // match also rules out a later "ended".
    EXPECT_EQ(log, "cancelled ");
    // Touches in the frame of the request are already blocked.
    e.touchDown(Vec2(10, 10));
    EXPECT_EQ(d->getEventDispatcher().activeTouchCount(), 0u);
}

} // namespace

namespace {

TEST(Director, AReplaceFromAPushedSceneEndsTheSceneUnderneathToo) {
    testsupport::HeadlessEngine e;
    Director* d = Director::getInstance();
    bool runDestroyed = false;
    {
        auto run = CountingScene::make(&runDestroyed);
        d->runWithScene(run);
        d->pushScene(Scene::create());
    }
    // Carries out the push, so the fade starts with two scenes on the stack.
    e.step();
    ASSERT_EQ(d->getSceneStackSize(), 2u);
    d->replaceSceneWithFade(Scene::create(), 0.5f);
    // The 0.5 s fade lasts 30 steps; one more leaves room for rounding.
    e.step(31);
    EXPECT_TRUE(runDestroyed);
    EXPECT_EQ(d->getSceneStackSize(), 1u);
}

} // namespace
