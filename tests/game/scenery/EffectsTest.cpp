// Trails behind the monsters and blocks, the burst of an eaten block, and the new-best fireworks.
#include "game/play/BlockRunFixture.h"
#include "support/CallLogs.h"

#include "core/ColorIndex.h"
#include "core/StoredKeys.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/UserDefault.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

GameData* data() {
    return GameData::getInstance();
}

// Compares frame pointers, not names, so it relies on the cache handing out the same frame object
// the sprite was given. A node that is not a sprite yields false.
bool showsFrame(const Node* node, const char* frame) {
    auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

// Looks at direct children only. The pointers do not own the nodes, so a test that steps past a
// puff's removal must hold it in a Ptr first.
std::vector<Node*> childrenShowing(Node* parent, const char* frame) {
    std::vector<Node*> out;
    for (const auto& c : parent->getChildren())
        if (showsFrame(c.get(), frame)) out.push_back(c.get());
    return out;
}

// Particle systems among the direct children, in child order; the celebration tests take back() as
// the latest burst.
std::vector<ParticleSystem*> fireworksOn(Node* parent) {
    std::vector<ParticleSystem*> out;
    for (const auto& c : parent->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) out.push_back(p);
    return out;
}

// The scale belongs to the director's scheduler, which is shared by all scenes. A slow motion that
// is not undone would therefore carry over to other screens.
float timeScale() {
    return Director::getInstance()->getScheduler().getTimeScale();
}

// Compares channel by channel, so a failure names the channel that differs.
void expectColor(const Color3B& got, const Color3B& want) {
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
}

} // namespace

// At 60 frames a second 0.45 s is 27 frames. The checks stand a frame to either side of the due
// time, which keeps float rounding in the timer from deciding the result.
TEST_F(BlockRunTest, TheTrailTimerPuffsBehindBothMonstersAndEveryBlockEvery045Seconds) {
    freeze();
    GameObstacles* block = putBlock(4, Vec2(200, 600));
    GameObstacles* riding = putBlock(5, Vec2(400, 600));
    // Changes only the node tag; the block stays in the obstacle list, so the trail code itself
    // has to skip it.
    riding->setTag(GameScene::kTagRidingSpirit);
    layer->scheduleRunTimers();

    engine.step(26);
    EXPECT_TRUE(childrenShowing(layer->roleBodyA.get(), "rofire.png").empty());
    engine.step(2); // 0.45 s is 27 frames
    EXPECT_EQ(childrenShowing(layer->roleBodyA.get(), "rofire.png").size(), 1u);
    EXPECT_EQ(childrenShowing(layer->roleBodyB.get(), "rofire.png").size(), 1u);
    EXPECT_EQ(childrenShowing(block, "jichu_00.png").size(), 1u);
    EXPECT_TRUE(childrenShowing(riding, "jichu_00.png").empty()) << "tag 11111 gets no trail";
    // Now at frame 55, just past the second firing at 54. The first puff lives two seconds, so
    // both are still present.
    engine.step(27);
    EXPECT_EQ(childrenShowing(layer->roleBodyA.get(), "rofire.png").size(), 2u);
    EXPECT_EQ(childrenShowing(block, "jichu_00.png").size(), 2u);
}

// One call makes one puff per monster. A's puff travels up from 1.4 to 4.4 heights, B's travels
// down from -0.1 to -3.0, so the trails run in opposite directions.
TEST_F(BlockRunTest, AMonsterPuffDriftsFadesAndShrinksAwayInTwoSeconds) {
    freeze();
    layer->rolesTailAction();
    struct Expect {
        GameRoles* body;
        int colour;
        float fromY, toY;
    };
    for (const Expect& e : {Expect{layer->roleBodyA.get(), data()->roleColorA, 1.4f, 4.4f},
                            Expect{layer->roleBodyB.get(), data()->roleColorB, -0.1f, -3.0f}}) {
        const auto puffs = childrenShowing(e.body, "rofire.png");
        ASSERT_EQ(puffs.size(), 1u);
        auto* puff = static_cast<Sprite*>(puffs[0]);
        const float w = e.body->getContentSize().width;
        // The heights for both monsters are measured in A's base, including those for B.
        const float hb = layer->roleBaseA->getContentSize().height;
        EXPECT_EQ(puff->getTag(), 2);
        EXPECT_EQ(puff->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(puff->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(puff->getAnchorPoint().y, 0);
        expectColor(puff->getColor(), *colorTint(e.colour));
        EXPECT_FLOAT_EQ(puff->getPositionX(), 0.5f * w) << "down the body's middle, clear of the trunk";
        EXPECT_NEAR(puff->getPositionY(), e.fromY * hb, 1e-3);
    }
    // The puffs remove themselves at the end, so a reference is held to let their parent be
    // checked afterwards.
    auto puffA = Ptr<Node>::share(childrenShowing(layer->roleBodyA.get(), "rofire.png")[0]);
    auto puffB = Ptr<Node>::share(childrenShowing(layer->roleBodyB.get(), "rofire.png")[0]);
    // By now the drift and the fade are complete but the puff is still attached and not fully
    // shrunk: those two finish before the two seconds are up. Six more frames make 121, just over
    // two seconds, and it is gone.
    engine.step(115); // 1.92 s
    const float hb = layer->roleBaseA->getContentSize().height;
    EXPECT_NEAR(puffA->getPositionY(), 4.4f * hb, 1e-3);
    EXPECT_NEAR(puffB->getPositionY(), -3.0f * hb, 1e-3);
    EXPECT_EQ(puffA->getOpacity(), 0);
    EXPECT_GT(puffA->getScaleX(), 0.1f);
    EXPECT_NE(puffA->getParent(), nullptr);
    engine.step(6);
    EXPECT_EQ(puffA->getParent(), nullptr);
    EXPECT_EQ(puffB->getParent(), nullptr);
}

// A block's colour index and the tint its puff must have.
struct BlockTrailCase {
    int colour;
    Color3B tint;
};

class BlockTrailTest : public BlockRunTest, public ::testing::WithParamInterface<BlockTrailCase> {};

// The tint follows the block's colour index: 7 gives black and 1 gives its table colour, while a
// kTagNoMatch block passes on the colour it currently wears.
TEST_P(BlockTrailTest, ABlockPuffWearsTheBlocksColourAndRisesBehindIt) {
    const BlockTrailCase c = GetParam();
    freeze();
    GameObstacles* block = putBlock(c.colour, Vec2(200, 600));
    // A special block's tint is whatever it wears now, not a colour of the table.
    if (c.colour == GameObstacles::kTagNoMatch) block->setColor(c.tint);
    layer->obstaclesTailAction();

    const auto puffs = childrenShowing(block, "jichu_00.png");
    ASSERT_EQ(puffs.size(), 1u);
    auto puff = Ptr<Node>::share(puffs[0]);
    const Size s = block->getContentSize();
    expectColor(puff->getColor(), c.tint);
    EXPECT_FLOAT_EQ(puff->getScaleX(), 0.3f);
    EXPECT_EQ(puff->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(puff->getAnchorPoint().y, 0);
    // Positions are in the block's own coordinates, because the puff is its child and falls along
    // with it. It starts centred, just above the top at 1.1 heights, and ends at 4.
    EXPECT_NEAR(puff->getPositionX(), 0.5f * s.width, 1e-3);
    EXPECT_NEAR(puff->getPositionY(), 1.1f * s.height, 1e-3);
    // Same timing as the monsters' puffs: motion and fade are over at frame 115, removal comes by
    // frame 121.
    engine.step(115);
    EXPECT_NEAR(puff->getPositionY(), 4 * s.height, 1e-3);
    EXPECT_EQ(puff->getOpacity(), 0);
    engine.step(6);
    EXPECT_EQ(puff->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Colours, BlockTrailTest,
                         ::testing::Values(BlockTrailCase{7, {0, 0, 0}}, BlockTrailCase{1, *colorTint(1)},
                                           BlockTrailCase{GameObstacles::kTagNoMatch, {12, 34, 56}}));

// A block in monster A's colour, placed inside A's holder, counts as eaten when the collision
// check is called by hand.
TEST_F(BlockRunTest, AnEatenBlockBurstsInItsColourAndTheBurstIsGoneAfterHalfASecond) {
    freeze();
    GameObstacles* block = putBlock(data()->roleColorA, inside(layer->roleHolderA));
    // Position, width and colour are copied before the collision check, since the block may no
    // longer exist once it has been eaten.
    const Vec2 at = block->getPosition();
    const float halfBlock = 0.5f * block->getContentSize().width;
    const Color3B tint = block->getColor();
    layer->checkcollision();
    // Confirms that the block was really eaten before the burst is looked for.
    ASSERT_EQ(data()->score, 1);

    // The burst is a child of the layer, not of the block, so it can outlast the block it came
    // from.
    const auto bursts = childrenShowing(layer, "baozha.png");
    ASSERT_EQ(bursts.size(), 1u);
    auto burst = Ptr<Node>::share(bursts[0]);
    EXPECT_EQ(burst->getLocalZOrder(), 0);
    expectColor(burst->getColor(), tint);
    // The burst is centred on the block's outer edge, half a block width away from its middle, on
    // the side away from the screen's centre.
    const bool left = at.x < 0.5f * visible().width;
    EXPECT_FLOAT_EQ(burst->getPositionX(), left ? at.x - halfBlock : at.x + halfBlock);
    EXPECT_FLOAT_EQ(burst->getPositionY(), at.y);
    // Frame 29 is 0.48 s, with the burst nearly at its full size; frame 31 is 0.52 s, by which
    // time it has been removed.
    engine.step(29);
    EXPECT_GT(burst->getScaleX(), 1.9f);
    EXPECT_NE(burst->getParent(), nullptr);
    engine.step(2);
    EXPECT_EQ(burst->getParent(), nullptr);
}

// The pair holds the block's x as a share of the visible width and the expected shift in half
// block widths, negative for left.
class BurstSideTest : public BlockRunTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(BurstSideTest, TheBurstSitsOnTheBlocksOuterSide) {
    const auto [share, offsetInHalves] = GetParam();
    freeze();
    const float x = share * visible().width;
    GameObstacles* block = putBlock(1, Vec2(x, 500));
    // Calls the effect directly, so no monster has to be near and the block can stand at any x.
    layer->collsionEffect(1, block, 1);
    const auto bursts = childrenShowing(layer, "baozha.png");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_FLOAT_EQ(bursts[0]->getPositionX(), x + offsetInHalves * 0.5f * block->getContentSize().width);
}

// Left of the middle the burst goes left; the middle itself counts as the right half.
INSTANTIATE_TEST_SUITE_P(Sides, BurstSideTest,
                         ::testing::Values(std::pair{0.3f, -1.0f}, std::pair{0.4999f, -1.0f},
                                           std::pair{0.5f, 1.0f}, std::pair{0.7f, 1.0f}));

// Base for the new-best tests. They set the score by hand and let the layer's own update notice
// it, so nothing but the celebration changes the time scale or plays sounds.
class CelebrationTest : public PlaySceneTest {
protected:
    /// A run that was started with `best` as the stored best score; only the checks of the frame step run.
    void startWithBest(int best) {
        // The best must be stored before the run starts, because the run compares against the
        // value it found at its start.
        UserDefault::getInstance()->setIntegerForKey(kKeyTopScore, best);
        layer = startRun();
        ASSERT_NE(layer, nullptr);
        // Order matters here: actions and timers are cleared first, then the per-frame update is
        // scheduled again, since the check for a new best runs from it. Sounds from the start of
        // the run are cleared last, so later counts begin at zero.
        layer->stopAllActions(); // the run never starts moving
        layer->unscheduleAllCallbacks();
        layer->scheduleUpdate();
        testsupport::clearAudioCalls();
    }

    // Firework sounds in the order they were requested. rfind with position 0 matches only at the
    // start of the name, so it works as a prefix test.
    static std::vector<std::string> fireworkSounds() {
        std::vector<std::string> out;
        for (const auto& c : testsupport::audioCalls())
            if (c.op == "playEffect" && c.file.rfind("fireworks_", 0) == 0) out.push_back(c.file);
        return out;
    }

    GameScene* layer = nullptr;
};

// The score must exceed the best: 5 against 5 does nothing over three frames, 6 sets off the first
// burst within a single frame.
TEST_F(CelebrationTest, ANewBestStartsTheFireworksInThatFrameInSlowMotion) {
    startWithBest(5);
    GameData::getInstance()->score = 5;
    engine.step(3);
    EXPECT_FALSE(layer->effects().celebrated()) << "equal to the best is no new best";
    EXPECT_TRUE(fireworkSounds().empty());

    GameData::getInstance()->score = 6;
    engine.step(1);
    EXPECT_TRUE(layer->effects().celebrated());
    EXPECT_EQ(layer->effects().celebrationStep(), 1);
    EXPECT_EQ(fireworkSounds(), std::vector<std::string>{"fireworks_01.mp3"});
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    // Two scales have to agree: the scheduler's slows timers and actions, the layer's own slows
    // the movement it computes itself.
    EXPECT_FLOAT_EQ(layer->motionScale(), 0.3f);
    const auto fw = fireworksOn(layer);
    ASSERT_EQ(fw.size(), 1u);
    EXPECT_EQ(fw[0]->getLocalZOrder(), 100);
    const Size vs = visible();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    EXPECT_NEAR(fw[0]->getPositionX(), o.x + 0.25f * vs.width, 1e-3);
    EXPECT_NEAR(fw[0]->getPositionY(), o.y + 0.8f * vs.height, 1e-3);
}

// Each burst schedules the next one, and the fourth restores both scales.
TEST_F(CelebrationTest, FourBurstsPlayInSlowMotionAndTheGameIsBackToFullSpeedAfterTheFourth) {
    startWithBest(3);
    GameData::getInstance()->score = 4;
    engine.step(1);
    // The delays run slowed as well: 0.2 s at 0.3 speed is 40 frames, 0.3 s is 60.
    struct Next {
        int atFrame; ///< counted from the frame of the first burst
        const char* sound;
        float scaleAfter;
        Vec2 at;
    };
    // The frames add up the slowed delays: 40, then 40 + 40 = 80, then 80 + 60 = 140. The last two
    // bursts share a sound, so the count of sounds, not the name, proves that the fourth one
    // played.
    const Next next[] = {{40, "fireworks_02.mp3", 0.3f, {0.25f, 0.7f}},
                         {80, "fireworks_03.mp3", 0.3f, {0.75f, 0.85f}},
                         {140, "fireworks_03.mp3", 1.0f, {0.75f, 0.75f}}};
    const Size vs = visible();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    int frame = 0;
    size_t heard = 1;
    for (const Next& n : next) {
        // Stops two frames short of the due time, then steps to one frame past it. For the first
        // entry that is frame 38, then 41; for the second, 80 - 2 - 41 = 37 steps lead to frame
        // 78, then 81.
        engine.step(n.atFrame - 2 - frame);
        EXPECT_EQ(fireworkSounds().size(), heard) << "not before its delay";
        engine.step(3);
        frame = n.atFrame + 1;
        ASSERT_EQ(fireworkSounds().size(), heard + 1);
        EXPECT_EQ(fireworkSounds().back(), n.sound);
        EXPECT_FLOAT_EQ(timeScale(), n.scaleAfter);
        EXPECT_FLOAT_EQ(layer->motionScale(), n.scaleAfter);
        const ParticleSystem* newest = fireworksOn(layer).back();
        EXPECT_NEAR(newest->getPositionX(), o.x + n.at.x * vs.width, 1e-3);
        EXPECT_NEAR(newest->getPositionY(), o.y + n.at.y * vs.height, 1e-3);
        ++heard;
    }
    // The last call, 0.1 s after the fourth, adds one more effect and ends the chain.
    engine.step(8);
    // Full speed is back, so 0.1 s is just 6 frames and 8 are enough. The closing effect sits at
    // (0, 0), makes no sound and leaves the step at 4.
    EXPECT_EQ(layer->effects().celebrationStep(), 4);
    const ParticleSystem* last = fireworksOn(layer).back();
    EXPECT_FLOAT_EQ(last->getPositionX(), 0);
    EXPECT_FLOAT_EQ(last->getPositionY(), 0);
    // Four more seconds show that the chain does not start over while the score is still above the
    // old best.
    engine.step(240);
    EXPECT_EQ(layer->effects().celebrationStep(), 4);
    EXPECT_EQ(fireworkSounds().size(), 4u);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer->motionScale(), 1.0f);
}

// A first score always beats a best of 0, so this case is marked as celebrated without a burst.
// The 200 frames outlast the 140 a full chain would need.
TEST_F(CelebrationTest, NoFireworksWhenTheBestWasZeroAtTheStartOfTheRun) {
    startWithBest(0);
    GameData::getInstance()->score = 1;
    engine.step(200);
    EXPECT_TRUE(layer->effects().celebrated());
    EXPECT_EQ(layer->effects().celebrationStep(), 0);
    EXPECT_TRUE(fireworkSounds().empty());
    EXPECT_TRUE(fireworksOn(layer).empty());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

// Guide mode is switched on before the score passes the best, because the decision falls in the
// first frame that sees the higher score. The celebration is used up silently, as with a best of
// 0.
TEST_F(CelebrationTest, TheTutorialRunHasNoFireworks) {
    startWithBest(2);
    GameData::getInstance()->guideMode = true;
    GameData::getInstance()->score = 3;
    engine.step(200);
    EXPECT_TRUE(layer->effects().celebrated());
    EXPECT_TRUE(fireworkSounds().empty());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

// Covers a scene pushed on top, the return to the run, and a final replacement, all while the
// first burst's slow motion is active.
TEST_F(CelebrationTest, LeavingTheRunDuringTheSlowMotionLeavesOtherScreensAtFullSpeed) {
    startWithBest(1);
    GameData::getInstance()->score = 2;
    engine.step(1);
    ASSERT_FLOAT_EQ(timeScale(), 0.3f);

    Director::getInstance()->pushScene(Scene::create());
    engine.step(2);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "the pause screen runs at full speed";
    // The second burst is due after 40 slowed frames. Staying at step 1 for 300 frames shows that
    // the chain is halted along with the covered run, not merely slowed.
    engine.step(300);
    EXPECT_EQ(layer->effects().celebrationStep(), 1) << "the paused run waits";
    Director::getInstance()->popScene();
    engine.step(2);
    EXPECT_FLOAT_EQ(timeScale(), 0.3f) << "back in the run, the slow motion goes on";

    // Only a few frames of the run have passed since the first burst, so the slow motion is still
    // on when the scene is replaced.
    Director::getInstance()->replaceScene(Scene::create());
    engine.step(2);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "a run left for good takes its slow motion with it";
}
