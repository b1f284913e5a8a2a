/*
 * Drives the play scene's contact checks one call at a time and reads the outcome from the score,
 * the chime level, the block and spirit lists, the stored collection and the played effects. Tests
 * place blocks or spirits by hand inside a monster's box, then call checkcollision() for blocks or
 * collisionWithSprite() for spirits. Most freeze the run first, so nothing moves or spawns between
 * placing and checking. Steps of the engine appear only where time matters, as for the chime
 * reset, the spirit's flight and the stillness after a death.
 */
#include "game/play/BlockRunFixture.h"
#include "support/CallLogs.h"

#include "core/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/services/UserDefault.h"

using namespace engine;

namespace {

GameData* data() {
    return GameData::getInstance();
}

} // namespace

// Each monster touches a block of its own colour, so both could be eaten. The first call takes
// only B's block and leaves A's for the second, which is why the score goes 1, then 2, over two
// calls.
TEST_F(BlockRunTest, WhenBothMonstersTouchBlocksOnlyBsContactCountsThatFrame) {
    freeze();
    GameObstacles* forA = putBlock(data()->roleColorA, inside(layer->roleHolderA));
    GameObstacles* forB = putBlock(data()->roleColorB, inside(layer->roleHolderB));
    layer->checkcollision();
    EXPECT_FALSE(inList(layer->obstacleList(), forB));
    EXPECT_TRUE(inList(layer->obstacleList(), forA));
    EXPECT_EQ(data()->score, 1);
    EXPECT_EQ(layer->collision().comboLevel(), 1) << "B's eats do not climb the scale";
    layer->checkcollision();
    EXPECT_FALSE(inList(layer->obstacleList(), forA));
    EXPECT_EQ(data()->score, 2);
    EXPECT_EQ(layer->collision().comboLevel(), 2);
}

TEST_F(BlockRunTest, DuringTheReviveRushAWrongBlockIsEaten) {
    freeze();
    // The delay does nothing itself; its tag on A's holder is what marks the rush, and it covers
    // B's contact too. No frame is stepped, so it cannot run out before the check.
    auto rush = DelayTime::create(6);
    rush->setTag(GameRoles::kTagReviveRush);
    layer->roleHolderA->runAction(rush);
    GameObstacles* wrong = putBlock(data()->roleColorA, inside(layer->roleHolderB));
    layer->checkcollision();
    EXPECT_FALSE(layer->isDead);
    EXPECT_FALSE(inList(layer->obstacleList(), wrong));
    EXPECT_EQ(data()->score, 1);
    EXPECT_EQ(layer->collision().comboLevel(), 1);
}

// The pair holds whether A is the monster hit, then the block's colour code.
class WrongBlockTest : public BlockRunTest, public ::testing::WithParamInterface<std::pair<bool, int>> {};

TEST_P(WrongBlockTest, AWrongOrSpecialBlockKillsAndStopsTheRun) {
    const auto [hitA, colour] = GetParam();
    GameRoles* role = hitA ? layer->roleHolderA : layer->roleHolderB;
    // With the fixture's colours 2 for A and 3 for B, code 0 gives 3 when A is hit and 2 when B is
    // hit. Code 8 passes through unchanged.
    const int tag = colour == 0 ? (hitA ? data()->roleColorB : data()->roleColorA) : colour;
    // Only the blocks are cleared here. freeze() would already have stopped the timers and the
    // frame step, and the checks below could not show that the death stops them.
    layer->spawner().clearBlocks();
    GameObstacles* block = putBlock(tag, inside(role));
    testsupport::clearAudioCalls();
    layer->checkcollision();

    EXPECT_TRUE(layer->isDead);
    // A fatal block is not consumed: it stays on the list and adds nothing to the score.
    EXPECT_TRUE(inList(layer->obstacleList(), block));
    EXPECT_EQ(data()->score, 0);
    EXPECT_EQ(effects(), std::vector<std::string>{"deathHit.mp3"});
    EXPECT_FALSE(layer->isScheduled(GameScene::kTimerCreateObs));
    EXPECT_FALSE(layer->isScheduled(GameScene::kTimerCreateAction));
    const float frozenY = block->getPositionY();
    engine.step(120);
    EXPECT_EQ(block->getPositionY(), frozenY) << "the frame step is stopped too";
}

// Colour 0 stands for the other monster's colour; 8 is a special block.
INSTANTIATE_TEST_SUITE_P(Cases, WrongBlockTest,
                         ::testing::Values(std::pair{true, 0}, std::pair{false, 0},
                                           std::pair{true, int{GameObstacles::kTagNoMatch}},
                                           std::pair{false, int{GameObstacles::kTagNoMatch}}));

// The pair holds whether A makes the third eat, then the chime expected for it.
class ChimeTest : public BlockRunTest, public ::testing::WithParamInterface<std::pair<bool, std::string>> {};

TEST_P(ChimeTest, QuickEatsByAClimbTheScaleAPauseResetsIt) {
    freeze();
    testsupport::clearAudioCalls();
    putBlock(data()->roleColorA, inside(layer->roleHolderA));
    layer->checkcollision();
    // Twelve frames are too short for the reset, so A's second eat still climbs from chime 2 to
    // chime 3.
    engine.step(12); // 0.2 s
    putBlock(data()->roleColorA, inside(layer->roleHolderA));
    layer->checkcollision();
    engine.step(30); // 0.5 s: the reset fires
    const auto [thirdByA, third] = GetParam();
    GameRoles* role = thirdByA ? layer->roleHolderA : layer->roleHolderB;
    // The block takes the eater's own tag, so it is eaten whichever monster the case picks. After
    // the reset A starts again at chime 2, while B plays chime 1.
    putBlock(role->getMyTag(), inside(role));
    layer->checkcollision();
    EXPECT_EQ(effects(), (std::vector<std::string>{"Plinkchime_2.mp3", "Plinkchime_3.mp3", third}));
}

INSTANTIATE_TEST_SUITE_P(Third, ChimeTest,
                         ::testing::Values(std::pair{true, std::string("Plinkchime_2.mp3")},
                                           std::pair{false, std::string("Plinkchime_1.mp3")}));

TEST_F(BlockRunTest, TheChimeStopsClimbingAtTheTopOfTheScale) {
    freeze();
    testsupport::clearAudioCalls();
    // All fourteen eats happen without a frame between them, so the reset cannot fire. Eat n plays
    // chime n + 1 up to the eleventh, at index 10, which plays 12; the last three stay there.
    for (int i = 0; i < 14; ++i) {
        putBlock(data()->roleColorA, inside(layer->roleHolderA));
        layer->checkcollision();
    }
    const auto played = effects();
    ASSERT_EQ(played.size(), 14u);
    EXPECT_EQ(played[10], "Plinkchime_12.mp3");
    EXPECT_EQ(played[13], "Plinkchime_12.mp3");
    EXPECT_EQ(layer->collision().comboLevel(), 11);
}

// The stored progress before, the spirit's kind, and the progress expected after, which is the
// larger of the two: 5 with kind 3 stays 5, 5 with kind 9 becomes 9.
struct SpiritCase {
    int stored, kind, expectStored;
};

class SpiritTest : public BlockRunTest, public ::testing::WithParamInterface<SpiritCase> {};

TEST_P(SpiritTest, ASpiritScoresTenAndOnlyEverRaisesTheCollection) {
    freeze();
    const SpiritCase c = GetParam();
    UserDefault::getInstance()->setIntegerForKey(kKeyCollision, c.stored);
    testsupport::clearAudioCalls();
    GameSprite* spirit = putSpirit(c.kind, inside(layer->roleHolderA));
    layer->collisionWithSprite();
    EXPECT_EQ(data()->score, 10);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(kKeyCollision), c.expectStored);
    EXPECT_FALSE(inList(layer->activeSpriteList(), spirit));
    EXPECT_EQ(effects(), std::vector<std::string>{"hitSprite.mp3"});
    // A second owner keeps the spirit alive once the scene lets go of it, so asking for its parent
    // after the flight is still valid.
    auto held = Ptr<Node>::share(spirit);
    engine.step(40); // flies to the goal icon and goes
    EXPECT_EQ(spirit->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Progress, SpiritTest,
                         ::testing::Values(SpiritCase{5, 3, 5}, SpiritCase{5, 5, 5}, SpiritCase{5, 9, 9}));

TEST_F(BlockRunTest, ASpiritTouchingBothIsTakenByBAndEndsTheScan) {
    freeze();
    // B's spirit is put first so that the scan meets it before A's. A score of 10 rather than 20
    // confirms that the second was not collected.
    GameSprite* first = putSpirit(1, inside(layer->roleHolderB));
    GameSprite* second = putSpirit(2, inside(layer->roleHolderA));
    layer->collisionWithSprite();
    EXPECT_FALSE(inList(layer->activeSpriteList(), first));
    EXPECT_TRUE(inList(layer->activeSpriteList(), second)) << "a spirit collected by B ends the frame's scan";
    EXPECT_EQ(data()->score, 10);
}

TEST_F(BlockRunTest, ASpiritOverlappingABlockHighUpIsPulledApart) {
    freeze();
    const float high = 0.9f * visible().height;
    GameObstacles* block = putBlock(2, Vec2(100, high + 20));
    GameSprite* spirit = putSpirit(1, Vec2(100, high));
    layer->collisionWithSprite();
    // Only the block moves, up by one and a half of its own heights; the spirit keeps its place.
    EXPECT_NEAR(block->getPositionY(), high + 20 + 1.5f * block->getContentSize().height, 1e-3f);
    EXPECT_EQ(spirit->getPositionY(), high);
}

struct KnockCase {
    const char* name;
    bool flownOut;
    float blockAbove; // block's bottom above the holder's bottom
    bool knocked;
};

class KnockTest : public BlockRunTest, public ::testing::WithParamInterface<KnockCase> {};

// The block has B's colour but lies in A's lane, so A's contact is fatal in all the cases. What
// differs is whether the pair is also pushed apart.
TEST_P(KnockTest, OnlyAnInnerBlockFromTheSideKnocksTheMonstersOff) {
    freeze();
    const KnockCase c = GetParam();
    GameRoles* a = layer->roleHolderA;
    GameRoles* b = layer->roleHolderB;
    if (c.flownOut) {
        // Index 1 is A's side and index 0 is B's. The move must come before the block is placed
        // and the x positions are read, since both build on where the holders stand.
        a->setPosition(layer->flyPoints[1]);
        b->setPosition(layer->flyPoints[0]);
    }
    const Vec2 lane = c.flownOut ? layer->flySpawnPoints[1] : layer->spawnPoints[1];
    GameObstacles* block = putBlock(data()->roleColorB, Vec2(lane.x - 2, a->getPositionY() + c.blockAbove));
    const float ax = a->getPositionX(), bx = b->getPositionX();
    layer->checkcollision();
    ASSERT_TRUE(layer->isDead);
    // The block starts 2 left of the lane point, so the push is its width less 2. A block 50 wide
    // would move A by +48 and B by -48.
    const float push = c.knocked ? block->getContentSize().width - 2 : 0;
    EXPECT_EQ(a->getPositionX(), ax + push);
    EXPECT_EQ(b->getPositionX(), bx - push);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnockTest,
                         ::testing::Values(KnockCase{"side", false, 10, true},
                                           KnockCase{"fromAbove", false, 70, false},
                                           KnockCase{"outerLane", true, 10, false}),
                         [](const auto& p) { return std::string(p.param.name); });
