/*
 * Builds blocks and puffs from a kind number, which picks the frame and decides whether the block
 * counts as plain. Colour is applied afterwards as a tint, and addSprite hangs thorns or wings on
 * as a child. Each object takes its serial at construction, which is what BlockRef compares.
 */
#include "play/GameObstacles.h"

#include "core/ColorIndex.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/TintShine.h"

using namespace engine;

namespace {

const char* frameForKind(int kind) {
    switch (kind) {
    case GameObstacles::kKindPuff:
        return "rofire.png";
    case GameObstacles::kKindSpecial:
        return "jichu2_block.png";
    case GameObstacles::kKindFly:
        return "jichu_fly_block.png";
    default:
        return "jichu_00.png";
    }
}

uint64_t nextSerial() {
    // Counting starts at 1, which leaves 0 free to mean no block in BlockRef.
    static uint64_t last = 0;
    return ++last;
}

} // namespace

GameObstacles::GameObstacles() : serial_(nextSerial()) {}

Ptr<GameObstacles> GameObstacles::create(int kind) {
    const char* name = frameForKind(kind);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // Checked before anything is built; logged through logOnce because blocks are created again
    // and again during a run.
    if (!frame) {
        logOnce(std::string("GameObstacles: missing frame ") + name);
        return nullptr;
    }
    auto block = Ptr<GameObstacles>::adopt(new GameObstacles());
    if (!block->init()) return nullptr;
    block->setSpriteFrame(frame);
    // Colours 1 to 7 all land here, as does any unlisted kind, matching the default frame above.
    block->plain = kind != kKindPuff && kind != kKindSpecial && kind != kKindFly;
    addTintShine(block.get(), name);
    return block;
}

void GameObstacles::selfAction(int colour) {
    setMyColor(colour);
}

void GameObstacles::setMyColor(int colour) {
    if (!isColorIndex(colour)) return;
    ::setMyColor(this, colour);
    // Only plain blocks are eaten by colour; special and fly blocks wear a tint that matches nobody.
    if (plain) showColorSymbol(this, colour);
}

int GameObstacles::setMyColor() {
    // The remainder runs from 0 to kColorCount - 1, so adding 1 gives a colour index from 1 to
    // kColorCount.
    const int colour = static_cast<int>(rand32() % kColorCount) + 1;
    ::setMyColor(this, colour);
    return colour;
}

void GameObstacles::addSprite(int kind, int colour, bool flipped) {
    const Size size = getContentSize();
    Ptr<Sprite> child;
    if (kind == kKindSpecial) {
        child = Sprite::createWithSpriteFrameName("jichu2.png");
        if (flipped) {
            child->setFlippedX(true);
            // Anchor and position share the left edge, so the mirrored thorns start flush with it;
            // the other branch does the same on the right edge.
            child->setAnchorPoint(Vec2(0, 0.5f));
            child->setPosition(Vec2(0, size.height / 2));
        } else {
            child->setAnchorPoint(Vec2(1, 0.5f));
            child->setPosition(Vec2(size.width, size.height / 2));
        }
    } else if (kind == kKindFly) {
        child = Sprite::createWithSpriteFrameName("jichu_fly.png");
        child->setAnchorPoint(Vec2(0.5f, 0.5f));
        child->setPosition(Vec2(size.width / 2, size.height / 2));
    } else {
        return;
    }
    ::setMyColor(child, colour);
    addTintShine(child.get(), kind == kKindSpecial ? "jichu2.png" : "jichu_fly.png");
    addChild(child);
}
