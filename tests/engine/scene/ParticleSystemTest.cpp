/*
 * Checks how many particles a system holds over time, where they are drawn, and when it leaves the
 * scene. The tests configure a simple upward fountain, add it to the running scene and step the
 * engine at 60 steps a second, so at 60 particles a second one is born per step. Drawn positions
 * are read by visiting the scene into a render queue and mapping vertices back to world points.
 * Those readings count quads from the start of the queue, so a test that draws several systems
 * removes each before adding the next.
 */
#include "engine/scene/ParticleSystem.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleTest : public testsupport::EngineTest {
protected:
    /// 60 particles a second, each living `life` seconds, shooting straight up at 100 points per second.
    Ptr<ParticleSystem> fountain(float life, float duration = -1) {
        // The cap of 500 stays above what the lives used here can fill (60 a second for 5 seconds
        // is 300), so it does not distort the counts. The default duration of -1 emits without
        // end.
        auto ps = ParticleSystem::createWithTotalParticles(500);
        ps->setEmissionRate(60);
        ps->setLife(life);
        ps->setDuration(duration);
        ps->setAngle(90);
        ps->setSpeed(100);
        ps->setStartSize(10);
        return ps;
    }
    /// Centre of particle quad k in world points.
    Vec2 drawnCentre(size_t k) {
        // Draws afresh without advancing time, so a node moved since the last step shows at its
        // new place. Corners 0 and 3 are diagonal, so their mean is the centre even if the quad is
        // rotated. Quad k must exist.
        RenderQueue q;
        Director::getInstance()->visitScene(q);
        const Vertex* v = q.vertices().data() + 4 * k;
        const Vec2 px((v[0].x + v[3].x) / 2, (v[0].y + v[3].y) / 2);
        return Director::getInstance()->getProjection().inverse().apply(px);
    }
    Scene* scene = engine.runEmptyScene();
};

TEST_F(ParticleTest, CountFollowsRateLifeAndCap) {
    auto ps = fountain(0.5f);
    scene->addChild(ps);
    engine.step(15);
    EXPECT_EQ(ps->getParticleCount(), 15u);
    engine.step(60);
    EXPECT_EQ(ps->getParticleCount(), 30u) << "60 per second living half a second";
    // Lowers the cap while 30 particles are alive, so the surplus has to go as well as new births
    // being held back.
    ps->setTotalParticles(10);
    engine.step(5);
    EXPECT_LE(ps->getParticleCount(), 10u);
}

TEST_F(ParticleTest, SameSeedEmitsTheSameParticles) {
    auto run = [&]() {
        // Reseeding inside the lambda gives both runs the same random sequence; the second would
        // otherwise continue where the first stopped.
        seedRandom(99);
        auto ps = fountain(1.0f);
        ps->setLifeVar(0.5f);
        ps->setAngleVar(45);
        ps->setSpeedVar(30);
        ps->setStartColorVar({0.5f, 0.5f, 0.5f, 0});
        scene->addChild(ps);
        engine.step(20);
        // A copy, so the particles outlive the system removed on the next line.
        auto particles = ps->getParticles();
        ps->removeFromParent();
        return particles;
    };
    const auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    bool lifeVaries = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].offset, b[i].offset);
        EXPECT_EQ(a[i].timeToLive, b[i].timeToLive);
        // Life 1 with a variance of 0.5 can reach at most 1.5 seconds.
        EXPECT_LE(a[i].timeToLive, 1.5f);
        // Guards against a hollow pass: if variances were ignored, both runs would match
        // trivially.
        lifeVaries |= a[i].timeToLive != a[0].timeToLive;
    }
    EXPECT_TRUE(lifeVaries);
}

TEST_F(ParticleTest, RelativeParticlesMoveWithTheEmittersParentFreeOnesStay) {
    for (ParticlePositionType type : {ParticlePositionType::Free, ParticlePositionType::Relative}) {
        auto holder = Node::create();
        holder->setPosition(100, 100);
        scene->addChild(holder);
        auto ps = fountain(5.0f);
        // One motionless particle at the emitter, so any change in its drawn position comes from
        // the holder alone.
        ps->setSpeed(0);
        ps->setTotalParticles(1);
        ps->setPositionType(type);
        holder->addChild(ps);
        engine.step(2);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        EXPECT_NEAR(drawnCentre(0).x, 100, 0.01);
        holder->setPosition(300, 100);
        EXPECT_NEAR(drawnCentre(0).x, type == ParticlePositionType::Free ? 100 : 300, 0.01);
        holder->removeFromParent();
    }
}

TEST_F(ParticleTest, FinishedSystemRemovesItselfAfterItsLastParticle) {
    auto ps = fountain(0.5f, 0.25f);
    scene->addChild(ps);
    // 16 steps are about 0.27 s, just past the 0.25 s of emission: 15 particles were born and none
    // has reached 0.5 s. The last dies by 0.75 s, before step 46, and only then does the system
    // go. `ps` keeps it alive for the checks afterwards.
    engine.step(16);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 15u);
    EXPECT_EQ(ps->getParent(), scene);
    engine.step(30);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), nullptr);

    auto kept = fountain(0.1f, 0.1f);
    kept->setAutoRemoveOnFinish(false);
    scene->addChild(kept);
    engine.step(30);
    EXPECT_EQ(kept->getParent(), scene);
}

TEST_F(ParticleTest, LoadsTheFileFormatAndSurvivesAMissingFile) {
    auto ps = ParticleSystem::create("eup.plist");
    ASSERT_TRUE(ps);
    EXPECT_GT(ps->getTotalParticles(), 0);
    EXPECT_EQ(ps->getPositionType(), ParticlePositionType::Relative);
    EXPECT_EQ(ps->getDuration(), -1);
    // A missing file still yields a usable object, so callers can add it to a scene without a null
    // check.
    auto missing = ParticleSystem::create("no-such-effect.plist");
    ASSERT_TRUE(missing);
    scene->addChild(missing);
    engine.step(1);
    EXPECT_EQ(missing->getParent(), nullptr) << "an empty effect finishes at once";
}

} // namespace

namespace {

TEST_F(ParticleTest, AFreeSystemShownSmallEmitsSmallSlowParticles) {
    auto drawnWidthAndRise = [&](float scale) {
        auto ps = fountain(5);
        ps->setScale(scale);
        ps->setPosition(300, 300);
        scene->addChild(ps);
        engine.step(31); // the first particle has flown 0.5 s
        RenderQueue q;
        Director::getInstance()->visitScene(q);
        const Vertex* v = q.vertices().data();
        const AffineTransform toWorld = Director::getInstance()->getProjection().inverse();
        // Corners 0 and 1 are the two ends of the top edge, so their distance in world x is the
        // particle's drawn size.
        const float width = toWorld.apply(Vec2(v[1].x, v[1].y)).x - toWorld.apply(Vec2(v[0].x, v[0].y)).x;
        const float rise = drawnCentre(0).y - 300;
        ps->removeFromParent();
        return std::pair{width, rise};
    };
    auto [fullWidth, fullRise] = drawnWidthAndRise(1);
    auto [smallWidth, smallRise] = drawnWidthAndRise(0.3f);
    EXPECT_NEAR(fullWidth, 10, 0.01);
    EXPECT_NEAR(smallWidth, 3, 0.01);
    // At 100 points a second for 0.5 s the full-size rise is about 50, so at scale 0.3 about 15 is
    // expected: speed must shrink with the size.
    EXPECT_NEAR(smallRise, 0.3f * fullRise, 0.05);
}

} // namespace
