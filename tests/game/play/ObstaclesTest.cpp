/*
 * Checks how blocks are spawned, placed, coloured, moved and dropped during a run. Most tests
 * freeze the layer first, then fix the random draws or the spawner's state, then call
 * initObstacles by hand: 1 adds an inner block, 2 starts a wave. Wave rows arrive over the
 * following frames, so the engine must be stepped before they are counted, while inner blocks are
 * there at once. The helpers tell the two kinds apart by node tag. The pacer test lets a normal
 * run play instead, and the fall and removal tests call obstaclesMove directly for exactly one
 * step.
 */
#include "game/play/BlockRunFixture.h"

#include <map>

using namespace engine;

namespace {

// Blocks of the current wave grouped into rows by height, lowest first; each row maps x to the block.
std::vector<std::vector<GameObstacles*>> waveRows(const GameScene& layer) {
    // The exact float height is the key, so two blocks share a row only if their y values are
    // identical. The map's ascending order is what puts the lowest row first.
    std::map<float, std::vector<GameObstacles*>> byY;
    for (const auto& n : layer.obstacleList())
        if (n->getTag() == GameScene::kTagWaveBlock)
            byY[n->getPositionY()].push_back(static_cast<GameObstacles*>(n.get()));
    std::vector<std::vector<GameObstacles*>> rows;
    for (auto& [y, row] : byY)
        rows.push_back(row);
    return rows;
}

// Whatever in the obstacle list lacks the wave tag, in list order. The tests below index this
// order as the order of spawning, with back() as the newest.
std::vector<GameObstacles*> innerBlocks(const GameScene& layer) {
    std::vector<GameObstacles*> out;
    for (const auto& n : layer.obstacleList())
        if (n->getTag() != GameScene::kTagWaveBlock) out.push_back(static_cast<GameObstacles*>(n.get()));
    return out;
}

// The first pillar's x is the dividing line between the lanes, and a block exactly on it counts as
// left.
bool onRight(const GameScene& layer, const Node* block) {
    return block->getPositionX() > layer.pillar1->getPositionX();
}

} // namespace

class WaveLengthTest : public BlockRunTest,
                       public ::testing::WithParamInterface<std::pair<uint32_t, size_t>> {};

// The low four bits of the draw are the wave length, and two more rows come on top. A draw of 31
// gives 31 & 15 = 15, so 17 rows, while a draw of 0 still gives 2.
TEST_P(WaveLengthTest, AWaveHasItsLengthPlusTwoRowsOfOneBlockPerLane) {
    freeze();
    const auto [draw, rows] = GetParam();
    useRandom({draw});
    layer->initObstacles(2);
    engine.step(60); // the start delay, then one row per frame
    EXPECT_EQ(layer->spawner().state().waveLength, static_cast<int>(draw & 15));

    const auto built = waveRows(*layer);
    // Has to stop the test on a mismatch, because the next line reads the first block of the first
    // row.
    ASSERT_EQ(built.size(), rows);
    const float blockHeight = built[0][0]->getContentSize().height;
    for (size_t r = 0; r < built.size(); ++r) {
        // Also fatal: the spacing check of the next round reads element 0 of this row.
        ASSERT_EQ(built[r].size(), 2u) << "row " << r;
        for (GameObstacles* block : built[r]) {
            // Each outer lane keeps one colour for the whole wave.
            EXPECT_EQ(block->getMyTag(), onRight(*layer, block) ? layer->spawner().state().waveColorRight
                                                                : layer->spawner().state().waveColorLeft);
            // Both lanes lie equally far from the pillar, a quarter of the visible width less 2
            // points; a width of 640 would give 158. The absolute value lets one check serve both
            // sides.
            EXPECT_NEAR(std::abs(block->getPositionX() - layer->pillar1->getPositionX()),
                        0.25f * visible().width - 2, 0.01f);
        }
        if (r > 0) {
            // Rows follow at 2.5 block heights. Either block of a row will do, since grouping gave
            // them the same y.
            EXPECT_NEAR(built[r][0]->getPositionY() - built[r - 1][0]->getPositionY(), 2.5f * blockHeight,
                        0.01f);
        }
    }
}

// The last draw has a bit set above the mask, which shows that higher bits do not lengthen the
// wave.
INSTANTIATE_TEST_SUITE_P(Lengths, WaveLengthTest,
                         ::testing::Values(std::pair<uint32_t, size_t>{0, 2},
                                           std::pair<uint32_t, size_t>{1, 3},
                                           std::pair<uint32_t, size_t>{16 + 15, 17}));

// Without the second scene the same draws and state must yield no kTagNoMatch block at all.
TEST_F(BlockRunTest, SpecialAndFlyBlocksOnlyFromTheSecondScene) {
    // 3 makes every draw pick the special or fly branch where it is allowed: 3 % 3 == 0, length 3.
    for (bool second : {false, true}) {
        // The round without the second scene goes first. It leaves no kTagNoMatch block behind, so
        // nothing from it could add to the counts of the second round.
        freeze();
        useRandom({3});
        setSecondSceneReached(*layer, second);
        changeSpawnState(*layer, [](RunSpawner::State& s) {
            s.waveSpecialAllowed = true;
            s.innerBlockCount = 0;
        });
        // Two inner blocks, then a wave of length 3, which makes 3 + 2 = 5 rows. Fly rows are rows
        // 0, 2 and 4, with two blocks each, hence the 6 expected below.
        layer->initObstacles(1);
        layer->initObstacles(1);
        layer->initObstacles(2);
        engine.step(60);
        int special = 0, fly = 0;
        // Two different tags are read here: getMyTag holds the colour or kTagNoMatch, getTag tells
        // wave blocks from inner ones. The conditional picks which counter is raised.
        for (const auto& n : layer->obstacleList())
            if (static_cast<GameObstacles*>(n.get())->getMyTag() == GameObstacles::kTagNoMatch)
                ++(n->getTag() == GameScene::kTagWaveBlock ? fly : special);
        if (second) {
            EXPECT_EQ(special, 2);
            EXPECT_EQ(fly, 3 * 2) << "first, middle and last of the five rows";
        } else {
            EXPECT_EQ(special + fly, 0);
        }
    }
}

// A count of 0 makes the block special whatever is drawn. After that the draw decides, and 1 % 3
// is not 0, so the second block stays ordinary.
TEST_F(BlockRunTest, TheFirstInnerBlockOfASpecialWindowIsSpecialLaterOnesOnlyOnAThirdDraw) {
    freeze();
    useRandom({1}); // never 0 modulo 3
    setSecondSceneReached(*layer, true);
    changeSpawnState(*layer, [](RunSpawner::State& s) {
        s.waveSpecialAllowed = true;
        s.innerBlockCount = 0;
    });
    layer->initObstacles(1);
    layer->initObstacles(1);
    const auto inner = innerBlocks(*layer);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->getMyTag(), GameObstacles::kTagNoMatch);
    EXPECT_EQ(inner[0]->getChildrenCount(), 2u) << "the shine and the thorns";
    EXPECT_NE(inner[1]->getMyTag(), GameObstacles::kTagNoMatch);
}

// Length 1 gives three rows, and flyRowMiddle = 0 must land on index 1. The value therefore counts
// from the first row added after the start, not from the bottom row.
TEST_F(BlockRunTest, WithLengthOneTheMiddleRowIsTheFirstRowAddedAfterTheStart) {
    freeze();
    useRandom({1});
    setSecondSceneReached(*layer, true);
    // The wave has to be started before flyRowMiddle is set, and the state changed before any
    // frame runs, because the rows are built during the steps that follow.
    layer->initObstacles(2);
    // a short wave never draws fly rows itself
    changeSpawnState(*layer, [](RunSpawner::State& s) { s.flyRowMiddle = 0; });
    engine.step(60);
    const auto rows = waveRows(*layer);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t r = 0; r < rows.size(); ++r)
        for (GameObstacles* block : rows[r])
            EXPECT_EQ(block->getMyTag() == GameObstacles::kTagNoMatch, r == 1) << "row " << r;
}

// The turns run right, left, right, then the wave uses up the left turn, so the next inner block
// is on the right again. Without the wave it would have been on the left.
TEST_F(BlockRunTest, InnerBlocksAlternateSidesAndAWaveFlipsTheNext) {
    freeze();
    layer->initObstacles(1);
    layer->initObstacles(1);
    layer->initObstacles(1);
    // Taken before the wave starts, while back() is still the third inner block.
    const bool beforeWave = onRight(*layer, innerBlocks(*layer).back());
    layer->initObstacles(2);
    layer->initObstacles(1);
    const auto inner = innerBlocks(*layer);
    ASSERT_EQ(inner.size(), 4u);
    EXPECT_TRUE(onRight(*layer, inner[0]));
    EXPECT_FALSE(onRight(*layer, inner[1]));
    EXPECT_TRUE(onRight(*layer, inner[2]));
    EXPECT_EQ(onRight(*layer, inner[3]), beforeWave) << "the wave took the other side's turn";
    EXPECT_EQ(layer->pacerBlock(), inner[3]);
}

TEST_F(PlaySceneTest, ThePacerTriggersTheNextInnerBlockBelowItsMark) {
    GameData::getInstance()->roleColorA = GameData::getInstance()->roleColorB = 4; // every block is eaten
    GameScene* layer = startRun();
    ASSERT_NE(layer, nullptr);
    const float h = visible().height;

    // The run already has its first pacer, on the right, so it counts as one and three changes of
    // pacer are awaited. The limit of 300 frames ends the loop if the chain stalls.
    int spawned = 1;
    bool lastRight = true;
    for (int frame = 0; frame < 300 && spawned < 4; ++frame) {
        GameObstacles* pacer = layer->pacerBlock();
        // Read before the step, since this is the mark the current pacer is measured against. It
        // lies from half up to, but not including, 0.7 of the screen height.
        const float mark = static_cast<float>(layer->spawner().state().nextSpawnY);
        EXPECT_GE(mark, 0.5f * h);
        EXPECT_LT(mark, 0.7f * h);
        engine.step();
        // The same pacer means no inner block was spawned in this frame.
        if (layer->pacerBlock() == pacer) continue;
        ++spawned;
        EXPECT_LT(pacer->getPositionY(), mark);
        const bool right = layer->pacerBlock()->getPositionX() > layer->pillar1->getPositionX();
        EXPECT_NE(right, lastRight);
        lastRight = right;
    }
    EXPECT_EQ(spawned, 4);
}

// One setting of mode, motion scale and speed factor, with the distance a block and a spirit must
// fall in a single step.
struct FallCase {
    bool guide;
    float motion, speed;
    float blockStep, spiritStep;
};

class FallTest : public BlockRunTest, public ::testing::WithParamInterface<FallCase> {};

// In a normal run both fall 13 x motion x speed, so 13 x 3 x 1.08 = 42.12. In guide mode the
// motion scale has no effect and spirits are slower: 14.04 for the block, 9.1 x 1.08 = 9.828 for
// the spirit.
TEST_P(FallTest, BlocksAndSpiritsFallByTheirSteps) {
    freeze();
    const FallCase c = GetParam();
    GameData::getInstance()->guideMode = c.guide;
    layer->effects().setMotionScale(c.motion);
    setSpeedFactor(*layer, c.speed);
    GameObstacles* block = putBlock(2, Vec2(100, 600));
    GameSprite* spirit = putSpirit(1, Vec2(300, 600));
    layer->obstaclesMove();
    EXPECT_NEAR(block->getPositionY(), 600 - c.blockStep, 1e-3f);
    EXPECT_NEAR(spirit->getPositionY(), 600 - c.spiritStep, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FallTest,
                         ::testing::Values(FallCase{false, 1.0f, 1.0f, 13.0f, 13.0f},
                                           FallCase{false, 3.0f, 1.08f, 13 * 3 * 1.08f, 13 * 3 * 1.08f},
                                           FallCase{true, 3.0f, 1.08f, 13 * 1.08f, 9.1f * 1.08f}));

TEST_F(BlockRunTest, BlocksLeaveBelowHalfAScreenUnderTheOriginSpiritsBelowHalfAScreen) {
    freeze();
    // The two limits differ by the visible origin: the block line moves with origin.y, the spirit
    // line does not. They coincide only when origin.y is 0.
    const float blockLine = origin.y - 0.5f * visible().height;
    const float spiritLine = -0.5f * visible().height;
    // One step of 13 takes each a quarter point above its line (stays) or below it (goes).
    GameObstacles* stays = putBlock(2, Vec2(100, blockLine + 13.25f));
    layer->initObstacles(1);
    GameObstacles* goes = layer->pacerBlock(); // the pacer goes, so its reference is checked too
    ASSERT_NE(goes, nullptr);
    goes->setPositionY(blockLine + 12.75f);
    GameSprite* spiritStays = putSpirit(1, Vec2(300, spiritLine + 13.25f));
    GameSprite* spiritGoes = putSpirit(2, Vec2(400, spiritLine + 12.75f));
    // These references keep all four nodes alive after the layer lets go of them, so that
    // getParent can still be asked of the removed ones.
    Ptr<Node> held[] = {Ptr<Node>::share(stays), Ptr<Node>::share(goes), Ptr<Node>::share(spiritStays),
                        Ptr<Node>::share(spiritGoes)};
    layer->obstaclesMove();

    EXPECT_TRUE(inList(layer->obstacleList(), stays));
    EXPECT_FALSE(inList(layer->obstacleList(), goes));
    // Leaving the list is not enough; the node must also be out of the scene tree, or it would
    // still be drawn.
    EXPECT_EQ(goes->getParent(), nullptr);
    EXPECT_EQ(layer->pacerBlock(), nullptr) << "a removed pacer must not be left dangling";
    EXPECT_TRUE(inList(layer->activeSpriteList(), spiritStays));
    EXPECT_FALSE(inList(layer->activeSpriteList(), spiritGoes));
    EXPECT_EQ(spiritGoes->getParent(), nullptr);
}
