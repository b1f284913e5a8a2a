#include "play/BlockRef.h"
#include "game/play/BlockRunFixture.h"

using namespace engine;

TEST_F(BlockRunTest, AReferenceReachesABlockOnlyWhileItIsInPlay) {
    freeze();
    GameObstacles* eaten = putBlock(2, Vec2(100, 900));
    const BlockRef ref(eaten);
    EXPECT_EQ(ref.in(layer->obstacleList()), eaten);

    layer->collisionCallBack(eaten);
    EXPECT_EQ(ref.in(layer->obstacleList()), nullptr);
    // A block made afterwards, wherever its memory comes from, is not the one referred to.
    for (int i = 0; i < 8; ++i)
        putBlock(2, Vec2(100, 900));
    EXPECT_EQ(ref.in(layer->obstacleList()), nullptr);
    EXPECT_EQ(BlockRef().in(layer->obstacleList()), nullptr);
    EXPECT_EQ(BlockRef(nullptr).in(layer->obstacleList()), nullptr);
}

TEST_F(BlockRunTest, AWaveWhoseLastRowWasEatenStopsAndAnEatenPacerStartsTheNextInnerBlock) {
    freeze();
    useRandom({5}); // a wave of five more rows
    layer->initObstacles(2);
    ASSERT_EQ(layer->obstacleList().size(), 2u);
    // The companion, added first, is the block the next row is measured from.
    layer->collisionCallBack(layer->obstacleList().front());
    engine.step(60);
    EXPECT_EQ(layer->obstacleList().size(), 1u) << "no row follows a row that left play";

    layer->initObstacles(1);
    GameObstacles* pacer = layer->pacerBlock();
    ASSERT_NE(pacer, nullptr);
    pacer->setPositionY(1e6f); // far above its mark: only its leaving can start the next block
    layer->controlCreateObstacles();
    EXPECT_EQ(layer->pacerBlock(), pacer);
    layer->collisionCallBack(pacer);
    EXPECT_EQ(layer->pacerBlock(), nullptr);
    const size_t before = layer->obstacleList().size();
    layer->controlCreateObstacles();
    EXPECT_EQ(layer->obstacleList().size(), before + 1);
    EXPECT_NE(layer->pacerBlock(), nullptr);
}
