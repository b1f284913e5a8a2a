/*
 * Checks which part of a bar-type ProgressTimer is shown for a given percentage, and how progress
 * actions drive that percentage. The table test looks only at the computed fraction, the next test
 * follows it through to the vertices and texture coordinates in the render queue, and the last one
 * steps actions at 60 steps a second.
 */
#include "engine/scene/ProgressTimer.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One table row. `rate` says how strongly each axis follows the percentage: 1 shrinks it fully, 0
// leaves it whole. `midpoint` is the spot that stays visible longest.
struct Reveal {
    Vec2 midpoint, rate;
    float percentage;
    Rect expected; // in fractions of the sprite, origin bottom-left
};

class BarReveal : public ::testing::TestWithParam<Reveal> {};
using BarTimer = testsupport::EngineTest;

TEST_P(BarReveal, ShowsTheShareAwayFromTheMidpoint) {
    const Reveal& r = GetParam();
    testsupport::HeadlessEngine engine;
    auto bar = ProgressTimer::create(Sprite::create());
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(r.midpoint);
    bar->setBarChangeRate(r.rate);
    bar->setPercentage(r.percentage);
    const Rect f = bar->revealedFraction();
    EXPECT_NEAR(f.getMinX(), r.expected.getMinX(), 1e-5);
    EXPECT_NEAR(f.getMinY(), r.expected.getMinY(), 1e-5);
    EXPECT_NEAR(f.size.width, r.expected.size.width, 1e-5);
    EXPECT_NEAR(f.size.height, r.expected.size.height, 1e-5);
}

// On an axis with rate 1 the shown size is the percentage, and the hidden rest is split by the
// midpoint. With midpoint x 1 and 25 percent, 0.75 is hidden, all of it on the left, so the strip
// starts at 0.75. With midpoint 0.5 and 50 percent, half of the hidden 0.5 lies on each side, so
// it starts at 0.25.
INSTANTIATE_TEST_SUITE_P(
    Rates, BarReveal,
    ::testing::Values(Reveal{{0, 0}, {1, 0}, 30, {0, 0, 0.3f, 1}}, // from the left edge, x only
                      Reveal{{0, 0}, {1, 0}, 0, {0, 0, 0, 1}}, Reveal{{0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
                      Reveal{{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}}, // from the right edge
                      Reveal{{0, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},      // from the bottom, y only
                      Reveal{{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}}));

TEST_F(BarTimer, BarDrawsOnlyTheRevealedPartWithMatchingTextureCoordinates) {
    // The checks below compare vertices directly with node positions, so one design point has to
    // equal one target pixel.
    Director::getInstance()->setDesignResolutionSize(720, 1280);
    Image img;
    img.width = 200;
    img.height = 20;
    img.rgba.assign(200 * 20 * 4, 255);
    auto bar = ProgressTimer::create(Sprite::createWithTexture(Texture2D::createWithImage(img)));
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(40);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(100, 100);
    engine.runEmptyScene()->addChild(bar);
    RenderQueue q;
    Director::getInstance()->visitScene(q);
    // A single quad also shows that the wrapped sprite is not drawn a second time in full.
    ASSERT_EQ(q.quadCount(), 1u);
    const Vertex* v = q.vertices().data();
    EXPECT_FLOAT_EQ(v[0].x, 100);
    // 40 percent of 200 is 80, so the right edge is at 180. The texture stops at 0.4 too; a u of 1
    // would squeeze the whole image into the strip.
    EXPECT_FLOAT_EQ(v[1].x, 180);
    EXPECT_FLOAT_EQ(v[1].u, 0.4f);
    EXPECT_FLOAT_EQ(v[2].y - v[0].y, -20) << "the full height shows";
}

TEST_F(BarTimer, ProgressToFromAFullBarStartsAgainFromEmpty) {
    auto bar = ProgressTimer::create(Sprite::create());
    engine.runEmptyScene()->addChild(bar);
    bar->setPercentage(100);
    // Going from 100 to 100 would show no movement, so the action starts from 0 here and stands
    // near 50 halfway.
    bar->runAction(ProgressTo::create(1.0f, 100));
    engine.step(30);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5);
    engine.step(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);

    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(1.0f, 60));
    engine.step(30);
    EXPECT_NEAR(bar->getPercentage(), 40, 0.5) << "from where it stands, not from 0";
    // Stops the half-finished run towards 60, which would otherwise keep setting the percentage
    // alongside the next action.
    bar->stopAllActions();
    bar->runAction(ProgressFromTo::create(0.5f, 0, 80));
    engine.step(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
}

} // namespace
