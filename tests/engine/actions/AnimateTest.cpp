// Frame animation on a sprite: which frame shows on which step, loops, and restoring the first look.
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <string>
#include <vector>

using namespace engine;
using testsupport::RunningSceneTest;

namespace {

// Plays frames on a sprite and finds the shown one by comparing pointers. With 0.1 s per frame a
// change comes every six steps, so the frame index after k steps is k / 6, held at the last frame
// or wrapped around depending on how the animation is run. The original frame is not among the
// four, so shown() gives -1 for it, and its different size shows whether the sprite took on a new
// frame's size.
class AnimateTest : public RunningSceneTest {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        for (int i = 0; i < 4; ++i)
            frames.push_back(
                SpriteFrame::create(nullptr, Rect(float(i) * 10, 0, 10, 12), "f" + std::to_string(i)));
        original = SpriteFrame::create(nullptr, Rect(0, 0, 30, 30), "original");
        sprite = Sprite::createWithSpriteFrame(original);
        scene->addChild(sprite);
    }
    void TearDown() override {
        sprite = nullptr;
        frames.clear();
        original = nullptr;
        RunningSceneTest::TearDown();
    }
    /// Index of the shown frame among `frames`, -1 for anything else.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getSpriteFrame() == frames[i].get()) return int(i);
        return -1;
    }

    std::vector<Ptr<SpriteFrame>> frames;
    Ptr<SpriteFrame> original;
    Ptr<Sprite> sprite;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndEndsOnTheLast) {
    auto anim = Animation::create(frames, 0.1f); // 6 steps per frame
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
    sprite->runAction(Animate::create(anim));
    for (int k = 1; k <= 24; ++k) {
        step();
        // The change falls on the step that completes the delay: step 5 shows frame 0, step 6
        // frame 1. At step 24 the division gives 4, and the last frame stays.
        EXPECT_EQ(shown(), std::min(k / 6, 3)) << "step " << k;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
}

TEST_F(AnimateTest, RepeatedForeverItCyclesWithoutDrift) {
    sprite->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.1f))));
    for (int k = 1; k <= 600; ++k) {
        step();
        // Step 24 already shows frame 0 of the next round, where a single run would stay on frame
        // 3.
        ASSERT_EQ(shown(), (k / 6) % 4) << "step " << k;
    }
}

TEST_F(AnimateTest, LoopsAndRestoresTheOriginalFrame) {
    struct Case {
        bool restore;
        bool stopEarly; // else it runs to its end
    };
    for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "restore " << c.restore << " stop early " << c.stopEarly);
        sprite->setSpriteFrame(original);
        auto anim = Animation::create(frames, 0.1f, 2);
        anim->setRestoreOriginalFrame(c.restore);
        auto animate = Animate::create(anim);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
        sprite->runAction(animate);
        step(30);
        EXPECT_EQ(shown(), 1); // second loop, frame 1
        if (c.stopEarly) {
            sprite->stopAction(animate);
        } else {
            // Two loops of 24 steps: 30 + 17 is one step short of the end.
            step(17);
            EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
            step();
        }
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        // Restoring applies to an early stop as well as to a normal end; without it the frame
        // shown at that moment stays.
        if (c.restore)
            EXPECT_EQ(sprite->getSpriteFrame(), original.get());
        else
            EXPECT_EQ(shown(), c.stopEarly ? 1 : 3);
    }
}

TEST_F(AnimateTest, NonSpriteTargetsAndBadInputAreLeftAlone) {
    auto anim = Animation::create({frames[0], nullptr, frames[1]}, 0.1f);
    // The null frame is dropped and takes no time, so the animation lasts 0.2 s and ends on step
    // 12.
    EXPECT_EQ(anim->getFrames().size(), 2u);
    node->runAction(Animate::create(anim));
    step(12);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

} // namespace
