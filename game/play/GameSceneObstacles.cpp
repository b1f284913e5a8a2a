// Blocks: the inner-lane chain, the waves of the outer lanes, and the fall of blocks and on-screen spirits.
#include "play/GameScene.h"

#include "core/ColorIndex.h"
#include "core/GameData.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "play/GameObstacles.h"
#include "play/GameSprite.h"

#include <algorithm>

using namespace engine;

namespace {

// Every block is added at this z-order, inner chain and outer waves alike.
constexpr int kZBlock = GameScene::kZBlocks;
// The same figure as kTrunkStep in GameScenePillar.cpp: at equal scale and speed an inner block
// keeps its place on the trunk while both move down.
constexpr float kFallPerFrame = 13.0f;
constexpr float kGuideSpiritFallPerFrame = 9.1f;
// Pushes a block 2 units towards the trunk: with the trunk's right edge at x 370, a right inner
// block has its left edge at 368 and overlaps the trunk slightly.
constexpr float kLaneInset = 2.0f;
constexpr float kRowSpacing = 2.5f; // in block heights
constexpr float kWaveStartDelay = 0.3f;
constexpr float kWaveRowDelay = 0.01f;
constexpr int kGuideWaveLength = 4;

// The right lane's block stands with its left edge on the lane point, the left lane's with its right edge.
Vec2 laneSpot(const GameScene::PointPair& points, bool right) {
    return right ? Vec2(points[1].x - kLaneInset, points[1].y) : Vec2(points[0].x + kLaneInset, points[0].y);
}

// Both anchors have y 0, so a block's position is its bottom edge in either lane.
void placeOnSide(GameObstacles* block, bool right) {
    block->setAnchorPoint(right ? Vec2(0, 0) : Vec2(1, 0));
}

// A plain block of a lane colour; null only when the frame is missing.
Ptr<GameObstacles> colourBlock(int colour) {
    auto block = GameObstacles::create(colour);
    if (!block) return nullptr;
    block->setMyTag(colour);
    block->selfAction(colour);
    return block;
}

// A winged block that no monster matches, tinted with `tint`.
Ptr<GameObstacles> flyBlock(int tint, bool flipped) {
    auto block = GameObstacles::create(GameObstacles::kKindFly);
    if (!block) return nullptr;
    block->setMyTag(GameObstacles::kTagNoMatch);
    block->selfAction(tint);
    block->addSprite(GameObstacles::kKindFly, tint, flipped);
    return block;
}

// The colour index a block was tinted with; a wave's fly companion takes its partner's tint.
int tintIndexOf(const Node* node) {
    // Compares exact colours, so a node whose colour did not come straight from colorTint gives 0.
    for (int c = 1; c <= kColorCount; ++c)
        if (colorTint(c) == node->getColor()) return c;
    return 0;
}

} // namespace

// Type 1 adds one block to the inner chain, type 2 opens a wave with a pair in the outer lanes.
// Sides alternate through spawnCount, which both types share, so a wave also shifts the side of
// the next inner block. When no block can be made it returns before placing anything or advancing
// spawnCount.
void GameScene::initObstacles(int type) {
    GameData* data = GameData::getInstance();
    const float h = Director::getInstance()->getVisibleSize().height;

    // One draw hands the two role colours to the two sides, so a plain wave row holds one block of
    // each.
    const bool evenDraw = rand32() % 2 == 0;
    const int colourRight = evenDraw ? data->roleColorA : data->roleColorB;
    const int colourLeft = evenDraw ? data->roleColorB : data->roleColorA;
    if (type == 2) {
        // Gives 0 to 15, and must be set before createTeShuFangKuai, which allows no fly rows for
        // a length of 2 or less.
        waveLength = static_cast<int>(rand32() & 15);
        createTeShuFangKuai();
    }
    const bool right = spawnCount % 2 == 0;

    Ptr<GameObstacles> block;
    if (type == 1 && waveSpecialAllowed) {
        ++innerBlockCount;
        const uint32_t draw = rand32();
        if ((innerBlockCount == 1 || draw % 3 == 0) && secondSceneReached && !data->guideMode) {
            block = GameObstacles::create(GameObstacles::kKindSpecial);
            if (block) {
                const int tint = block->setMyColor();
                block->addSprite(GameObstacles::kKindSpecial, tint, right);
                block->setMyTag(GameObstacles::kTagNoMatch);
            }
        }
    } else if (type == 2 && flyRowFirst == 0 && !data->guideMode) {
        block = GameObstacles::create(GameObstacles::kKindFly);
        if (block) {
            const int tint = block->setMyColor();
            block->addSprite(GameObstacles::kKindFly, tint, right);
            block->setMyTag(GameObstacles::kTagNoMatch);
        }
    }
    // Also the fallback when a special or fly block could not be created, so a missing frame there
    // does not break the chain.
    if (!block) block = colourBlock(right ? colourRight : colourLeft);
    if (!block) return;

    placeOnSide(block, right);
    if (right) block->setFlippedX(true);

    if (type == 1) {
        block->setPosition(laneSpot(spawnPoints, right));
        pacer_ = BlockRef(block.get());
        const int spread = static_cast<int>(0.2f * h);
        // With a visible height of 1000 the spread is 200, so the next block is due once this one
        // sinks below a height between 500 and 699. The test on spread avoids a remainder by zero.
        nextSpawnY = static_cast<int>(0.5f * h + static_cast<float>(spread > 0 ? rand32() % spread : 0));
    } else {
        waveColorRight = colourRight;
        waveColorLeft = colourLeft;
        // Taken before the increment below, so each later row puts its first block on the side
        // where this one stands.
        waveParity = spawnCount;
        waveRow = 0;
        block->setTag(kTagWaveBlock);
        if (!right) block->setFlippedX(true);
        block->setPosition(laneSpot(flySpawnPoints, right));
        if (data->guideMode) guideBlock_ = BlockRef(block.get());
        // Only the delay starts here; the companion made just below sets lastWaveBlock_, which the
        // delayed call needs to find its height.
        runDelayed(kWaveStartDelay, [this] { initObstaclesAgin(); });
        const int companionKind =
            flyRowFirst == 0 ? GameObstacles::kKindFly : (right ? colourLeft : colourRight);
        createLeftAndRightFangKuai(right ? 1 : 2, companionKind, block);
    }

    addChild(block, kZBlock);
    obstacleList.emplace_back(block);
    ++spawnCount;
}

// For the opening, last and middle rows 0 means fly blocks and other values a plain row, so a roll
// of 0 to 2 gives one chance in three. The reset to 1 comes first, or short and tutorial waves
// would inherit the rolls of the wave before.
void GameScene::createTeShuFangKuai() {
    flyRowFirst = flyRowLast = flyRowMiddle = 1;
    if (waveLength <= 2 || !secondSceneReached || GameData::getInstance()->guideMode) return;
    for (int* row : {&flyRowFirst, &flyRowLast, &flyRowMiddle}) {
        *row = static_cast<int>(rand32() % 3);
        // A wave with fly blocks is hard enough without special blocks on the trunk.
        if (*row == 0) waveSpecialAllowed = false;
    }
}

// Side 1 is the left lane, any other value the right. `main` is read only for its tint and may be
// null, which gives tint 0.
void GameScene::createLeftAndRightFangKuai(int side, int kind, GameObstacles* main) {
    const bool left = side == 1;
    Ptr<GameObstacles> block;
    if (kind == GameObstacles::kKindFly) {
        const int tint = main ? tintIndexOf(main) : 0;
        block = flyBlock(tint, left);
    } else {
        block = colourBlock(kind);
    }
    if (!block) return;
    lastWaveBlock_ = BlockRef(block.get());
    block->setTag(kTagWaveBlock);
    placeOnSide(block, !left);
    if (left) block->setFlippedX(true);
    block->setPosition(laneSpot(flySpawnPoints, !left));
    addChild(block, kZBlock);
    obstacleList.emplace_back(block);
}

// Places one row and schedules itself until waveRow reaches waveLength. With a length of 3 it runs
// with waveRow 0, 1, 2 and 3, so four rows follow the opening pair; a length of 0 gives one. The
// early returns schedule nothing, which ends the wave.
void GameScene::initObstaclesAgin() {
    GameData* data = GameData::getInstance();
    // The row is placed relative to the previous one; if that block is gone the wave cannot go on.
    const GameObstacles* previous = lastWaveBlock_.in(obstacleList);
    if (!previous) return;

    // The division is whole: for a length of 7 the middle row is waveRow 3 and the last is 7.
    const bool flyRow =
        (waveRow == waveLength && flyRowLast == 0) || (waveRow == waveLength / 2 && flyRowMiddle == 0);
    const bool firstRight = waveParity % 2 == 0;

    Ptr<GameObstacles> first, second;
    if (flyRow) {
        first = GameObstacles::create(GameObstacles::kKindFly);
        if (first) {
            const int tint = first->setMyColor();
            first->setMyTag(GameObstacles::kTagNoMatch);
            first->addSprite(GameObstacles::kKindFly, tint, !firstRight);
            second = flyBlock(tint, firstRight);
        }
    } else {
        first = colourBlock(firstRight ? waveColorRight : waveColorLeft);
        second = colourBlock(firstRight ? waveColorLeft : waveColorRight);
    }
    if (!first || !second) return;

    // Measured from where the previous row is now. All blocks fall by the same step, so the delay
    // between rows does not change their spacing: blocks 80 high stand 200 apart.
    const float y = previous->getPositionY() + kRowSpacing * first->getContentSize().height;
    auto place = [&](GameObstacles* block, bool right) {
        placeOnSide(block, right);
        if (!right) block->setFlippedX(true);
        block->setTag(kTagWaveBlock);
        block->setPosition(Vec2(laneSpot(flySpawnPoints, right).x, y));
        addChild(block, kZBlock);
        obstacleList.emplace_back(block);
    };
    place(first, firstRight);
    place(second, !firstRight);
    lastWaveBlock_ = BlockRef(first.get());

    if (waveLength == 0) return;
    if (data->guideMode) waveLength = kGuideWaveLength;
    if (waveRow < waveLength) {
        ++waveRow;
        runDelayed(kWaveRowDelay, [this] { initObstaclesAgin(); });
    }
    if (waveRow == waveLength) {
        // The next counted inner block is then number 1, which needs no lucky draw to be special.
        innerBlockCount = 0;
        waveSpecialAllowed = false;
    }
}

void GameScene::controlCreateObstacles() {
    // The chain has no other way to continue, so a pacer that is gone starts the next block at once.
    const GameObstacles* pacer = pacerBlock();
    if (pacer && pacer->getPositionY() >= static_cast<float>(nextSpawnY)) return;
    // Cleared first, so that if no block can be made the next call finds no pacer and tries again.
    pacer_.clear();
    initObstacles(1);
}

// The steps are fixed amounts per call with no elapsed time in them, so the speed depends on one
// call per frame. Outside the tutorial blocks and spirits share one step and keep their distance.
void GameScene::obstaclesMove() {
    GameData* data = GameData::getInstance();
    Director* d = Director::getInstance();
    const float h = d->getVisibleSize().height;
    const float oy = d->getVisibleOrigin().y;
    const float blockStep = kFallPerFrame * (data->guideMode ? 1.0f : motionScale) * speedFactor;
    const float spiritStep =
        data->guideMode ? kGuideSpiritFallPerFrame * speedFactor : kFallPerFrame * motionScale * speedFactor;

    // Holds the fallen blocks alive until erase_if is done, so nothing run by their removal from
    // the scene meets a half-edited list.
    NodeList<GameObstacles> fallen;
    std::erase_if(obstacleList, [&](const Ptr<GameObstacles>& block) {
        block->setPositionY(block->getPositionY() - blockStep);
        if (block->getPositionY() >= oy - 0.5f * h) return false;
        fallen.push_back(block);
        return true;
    });
    for (auto& block : fallen)
        block->removeFromParentAndCleanup(true);

    NodeList<GameSprite> gone;
    std::erase_if(activeSpriteList, [&](const Ptr<GameSprite>& spirit) {
        spirit->setPositionY(spirit->getPositionY() - spiritStep);
        if (spirit->getPositionY() >= -0.5f * h) return false;
        gone.push_back(spirit);
        return true;
    });
    for (auto& spirit : gone)
        spirit->removeFromParentAndCleanup(true);
}
