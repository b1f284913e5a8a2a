/*
 * Feeds the run with falling blocks and moves them, and the on-screen spirits, down each frame.
 * Single blocks form a chain on the inner lanes: each becomes the pacer, and continueChain starts
 * the next once the pacer drops below a drawn height. Waves start with a pair of blocks in the
 * outer lanes and then grow by delayed calls, each row measured from a block of the row before.
 * Earlier blocks are looked up in the list of blocks in play, so code that uses them must expect
 * null once a block is eaten or has fallen.
 */
#include "play/RunSpawner.h"

#include "core/ColorIndex.h"
#include "core/GameData.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "play/GameScene.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kZBlock = GameScene::kZBlocks;
constexpr float kFallPerFrame = 13.0f;
constexpr float kGuideSpiritFallPerFrame = 9.1f;
constexpr float kLaneInset = 2.0f;
constexpr float kRowSpacing = 2.5f; // in block heights
constexpr float kWaveStartDelay = 0.3f;
constexpr float kWaveRowDelay = 0.01f;
constexpr int kGuideWaveLength = 4;

// The right lane's block stands with its left edge on the lane point, the left lane's with its right edge.
Vec2 laneSpot(const GameScene::PointPair& points, bool right) {
    return right ? Vec2(points[1].x - kLaneInset, points[1].y) : Vec2(points[0].x + kLaneInset, points[0].y);
}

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
    for (int c = 1; c <= kColorCount; ++c)
        if (colorTint(c) == node->getColor()) return c;
    return 0;
}

} // namespace

void RunSpawner::spawn(int type) {
    GameData* data = GameData::getInstance();
    const float h = Director::getInstance()->getVisibleSize().height;

    // One draw settles both lanes, so the two roles' colours are dealt out one to each lane; two
    // separate draws could give both lanes the same role's colour.
    const bool evenDraw = rand32() % 2 == 0;
    const int colourRight = evenDraw ? data->roleColorA : data->roleColorB;
    const int colourLeft = evenDraw ? data->roleColorB : data->roleColorA;
    if (type == 2) {
        // Gives 0 to 15. It has to be set before drawFlyRows, which reads the length to decide
        // whether the wave may carry fly rows.
        state_.waveLength = static_cast<int>(rand32() & 15);
        drawFlyRows();
    }
    const bool right = state_.spawnCount % 2 == 0;

    Ptr<GameObstacles> block;
    if (type == 1 && state_.waveSpecialAllowed) {
        ++state_.innerBlockCount;
        const uint32_t draw = rand32();
        // The first inner block counted since the reset is special, later ones with a chance of
        // one in three, provided the second scene is reached and no tutorial runs.
        if ((state_.innerBlockCount == 1 || draw % 3 == 0) && run_.scenery().progress().secondSceneReached &&
            !data->guideMode) {
            block = GameObstacles::create(GameObstacles::kKindSpecial);
            if (block) {
                const int tint = block->setMyColor();
                block->addSprite(GameObstacles::kKindSpecial, tint, right);
                block->setMyTag(GameObstacles::kTagNoMatch);
            }
        }
    } else if (type == 2 && state_.flyRowFirst == 0 && !data->guideMode) {
        block = GameObstacles::create(GameObstacles::kKindFly);
        if (block) {
            const int tint = block->setMyColor();
            block->addSprite(GameObstacles::kKindFly, tint, right);
            block->setMyTag(GameObstacles::kTagNoMatch);
        }
    }
    if (!block) block = colourBlock(right ? colourRight : colourLeft);
    if (!block) return;

    placeOnSide(block, right);
    if (right) block->setFlippedX(true);

    if (type == 1) {
        block->setPosition(laneSpot(run_.spawnPoints, right));
        pacer_ = BlockRef(block.get());
        const int spread = static_cast<int>(0.2f * h);
        // With h = 1000 the spread is 200 and the mark lies between 500 and 699, so the next block
        // starts when this one is at mid-height or somewhat above; the test on spread avoids a
        // remainder by zero.
        state_.nextSpawnY =
            static_cast<int>(0.5f * h + static_cast<float>(spread > 0 ? rand32() % spread : 0));
    } else {
        // Copied because the inner chain goes on raising spawnCount while the delayed rows are
        // built; the rows read these copies to keep their lanes' colours and order.
        state_.waveColorRight = colourRight;
        state_.waveColorLeft = colourLeft;
        state_.waveParity = state_.spawnCount;
        state_.waveRow = 0;
        block->setTag(GameScene::kTagWaveBlock);
        if (!right) block->setFlippedX(true);
        block->setPosition(laneSpot(run_.flySpawnPoints, right));
        if (data->guideMode) guideBlock_ = BlockRef(block.get());
        // The delayed row needs lastWaveBlock_, which addWaveCompanion sets below, before the
        // delay has run out.
        run_.runDelayed(kWaveStartDelay, [this] { addWaveRow(); });
        const int companionKind =
            state_.flyRowFirst == 0 ? GameObstacles::kKindFly : (right ? colourLeft : colourRight);
        addWaveCompanion(right ? 1 : 2, companionKind, block);
    }

    addBlock(block);
    ++state_.spawnCount;
}

void RunSpawner::drawFlyRows() {
    // Reset to 1 first, so a short wave, the tutorial or a run before the second scene gets no fly
    // rows; otherwise each of the three has one chance in three of drawing 0.
    state_.flyRowFirst = state_.flyRowLast = state_.flyRowMiddle = 1;
    if (state_.waveLength <= 2 || !run_.scenery().progress().secondSceneReached ||
        GameData::getInstance()->guideMode)
        return;
    for (int* row : {&state_.flyRowFirst, &state_.flyRowLast, &state_.flyRowMiddle}) {
        *row = static_cast<int>(rand32() % 3);
        // A wave with fly blocks is hard enough without special blocks on the trunk.
        if (*row == 0) state_.waveSpecialAllowed = false;
    }
}

void RunSpawner::addWaveCompanion(int side, int kind, GameObstacles* main) {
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
    block->setTag(GameScene::kTagWaveBlock);
    placeOnSide(block, !left);
    if (left) block->setFlippedX(true);
    block->setPosition(laneSpot(run_.flySpawnPoints, !left));
    addBlock(block);
}

void RunSpawner::addWaveRow() {
    GameData* data = GameData::getInstance();
    // The row is placed relative to the previous one; if that block is gone the wave cannot go on.
    const GameObstacles* previous = lastWaveBlock_.in(blocks_);
    if (!previous) return;

    // waveRow runs from 0 to waveLength, so with a length of 7 the middle row is 3 and the last is
    // 7. The first pair was placed by spawn and is not counted here.
    const bool flyRow = (state_.waveRow == state_.waveLength && state_.flyRowLast == 0) ||
                        (state_.waveRow == state_.waveLength / 2 && state_.flyRowMiddle == 0);
    const bool firstRight = state_.waveParity % 2 == 0;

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
        first = colourBlock(firstRight ? state_.waveColorRight : state_.waveColorLeft);
        second = colourBlock(firstRight ? state_.waveColorLeft : state_.waveColorRight);
    }
    // Both blocks must exist before either is placed, so no half row appears; a failure ends the
    // wave, as no further row is scheduled.
    if (!first || !second) return;

    // Measured from where the previous block is now, so its fall during the delay does not alter
    // the spacing: a 60-point block puts the new row 150 points higher.
    const float y = previous->getPositionY() + kRowSpacing * first->getContentSize().height;
    auto place = [&](const Ptr<GameObstacles>& block, bool right) {
        placeOnSide(block, right);
        if (!right) block->setFlippedX(true);
        block->setTag(GameScene::kTagWaveBlock);
        block->setPosition(Vec2(laneSpot(run_.flySpawnPoints, right).x, y));
        addBlock(block);
    };
    place(first, firstRight);
    place(second, !firstRight);
    lastWaveBlock_ = BlockRef(first.get());

    // A length of 0 stops after this row, giving two rows with the pair from spawn. Other lengths
    // give length + 2 rows: the tutorial's 4 makes six.
    if (state_.waveLength == 0) return;
    if (data->guideMode) state_.waveLength = kGuideWaveLength;
    if (state_.waveRow < state_.waveLength) {
        ++state_.waveRow;
        run_.runDelayed(kWaveRowDelay, [this] { addWaveRow(); });
    }
    if (state_.waveRow == state_.waveLength) {
        state_.innerBlockCount = 0;
        state_.waveSpecialAllowed = false;
    }
}

void RunSpawner::continueChain() {
    // The chain has no other way to continue, so a pacer that is gone starts the next block at once.
    const GameObstacles* pacer = pacerBlock();
    if (pacer && pacer->getPositionY() >= static_cast<float>(state_.nextSpawnY)) return;
    pacer_.clear();
    spawn(1);
}

void RunSpawner::fall() {
    GameData* data = GameData::getInstance();
    Director* d = Director::getInstance();
    const float h = d->getVisibleSize().height;
    const float oy = d->getVisibleOrigin().y;
    const float blockStep =
        kFallPerFrame * (data->guideMode ? 1.0f : run_.motionScale()) * run_.speedFactor();
    const float spiritStep = data->guideMode ? kGuideSpiritFallPerFrame * run_.speedFactor()
                                             : kFallPerFrame * run_.motionScale() * run_.speedFactor();

    NodeList<GameObstacles> fallen;
    // Fallen blocks are collected here and detached after the pass, so that removal from the layer
    // does not run while the list is being changed; the second list keeps them alive until then.
    std::erase_if(blocks_, [&](const Ptr<GameObstacles>& block) {
        block->setPositionY(block->getPositionY() - blockStep);
        if (block->getPositionY() >= oy - 0.5f * h) return false;
        fallen.push_back(block);
        return true;
    });
    for (auto& block : fallen)
        block->removeFromParentAndCleanup(true);

    NodeList<GameSprite> gone;
    std::erase_if(spirits_, [&](const Ptr<GameSprite>& spirit) {
        spirit->setPositionY(spirit->getPositionY() - spiritStep);
        if (spirit->getPositionY() >= -0.5f * h) return false;
        gone.push_back(spirit);
        return true;
    });
    for (auto& spirit : gone)
        spirit->removeFromParentAndCleanup(true);
}

void RunSpawner::startWave() {
    // Opened before spawn, because drawFlyRows may close the window again for a wave with fly
    // rows.
    state_.waveSpecialAllowed = true;
    spawn(2);
}

void RunSpawner::addBlock(Ptr<GameObstacles> block) {
    if (!block) return;
    run_.addChild(block, kZBlock);
    blocks_.push_back(std::move(block));
}

void RunSpawner::removeBlock(GameObstacles* block) {
    std::erase_if(blocks_, [block](const Ptr<GameObstacles>& n) { return n.get() == block; });
    block->removeFromParentAndCleanup(true);
}

void RunSpawner::clearBlocks() {
    for (const Ptr<GameObstacles>& block : blocks_)
        block->removeFromParent();
    blocks_.clear();
    // The next block starts on the right again. Rows still waiting on a timer find their base
    // block gone and add nothing.
    state_.spawnCount = 0;
}

void RunSpawner::addSpirit(Ptr<GameSprite> spirit) {
    spirits_.push_back(std::move(spirit));
}

void RunSpawner::removeSpirit(GameSprite* spirit) {
    std::erase_if(spirits_, [spirit](const Ptr<GameSprite>& n) { return n.get() == spirit; });
}
