/*
 * Replaces one scene with another through a fade at each of four durations and follows it a step
 * at a time. Both scenes listen for touches, and a touch is sent after each step but the last, so
 * one counter shows that neither scene hears any until the fade is over.
 */
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class FadeDuration : public ::testing::TestWithParam<float> {};

// The game fades through white over 0.4, 0.5, 1.0 and 1.2 s; touches must not reach either scene meanwhile.
TEST_P(FadeDuration, SwapsAtHalfTimeAndBlocksTouchesThroughout) {
    testsupport::HeadlessEngine engine;
    const float duration = GetParam();
    // Rounded so that a product just under a whole number does not lose a step: 0.4 s is 24 steps,
    // with the scenes swapped from step 12 on.
    const int steps = int(std::lround(duration * 60));
    Scene* first = engine.runEmptyScene();
    auto next = Scene::create();
    int began = 0;
    for (Node* n : {static_cast<Node*>(first), static_cast<Node*>(next.get())}) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch*, Event*) {
            ++began;
            return false;
        };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
    }
    Director* d = Director::getInstance();
    d->replaceSceneWithFade(next, duration);
    for (int i = 1; i < steps; ++i) {
        engine.step();
        EXPECT_TRUE(d->isInTransition()) << "step " << i;
        engine.touchDown({10, 10});
        engine.touchUp({10, 10});
        EXPECT_EQ(d->getRunningScene() == next.get(), i >= steps / 2) << "step " << i;
    }
    EXPECT_EQ(began, 0);
    engine.step();
    EXPECT_FALSE(d->isInTransition());
    EXPECT_EQ(d->getRunningScene(), next.get());
    engine.touchDown({10, 10});
    EXPECT_EQ(began, 1);
}

INSTANTIATE_TEST_SUITE_P(GameDurations, FadeDuration, ::testing::Values(0.4f, 0.5f, 1.0f, 1.2f));

} // namespace
