/*
 * Adds two kinds of child sprite to a node: an untinted highlight layer and a colour symbol. Each
 * kind has its own tag, which is how a later call finds the one already there: the shine is then
 * kept, the symbol replaced.
 */
#include "play/TintShine.h"

#include "core/ColorIndex.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr int kTagShine = 7701;
constexpr int kTagSymbol = 7702;
constexpr int kZShine = 1;
constexpr int kZSymbol = 2;

std::string shineFrameName(const std::string& frameName) {
    const std::string suffix = ".png";
    // "block.png" becomes "block_shine.png"; a name with another ending, or with nothing before
    // the suffix, gives an empty name.
    if (frameName.size() <= suffix.size() ||
        frameName.compare(frameName.size() - suffix.size(), suffix.size(), suffix))
        return {};
    return frameName.substr(0, frameName.size() - suffix.size()) + "_shine" + suffix;
}

/// Blocks are mirrored after they are built, and a sprite's flip mirrors only its own picture: the shine
/// takes its owner's flips whenever it is drawn.
class ShineLayer : public Sprite {
public:
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override {
        if (const auto* owner = dynamic_cast<const Sprite*>(getParent())) {
            setFlippedX(owner->isFlippedX());
            setFlippedY(owner->isFlippedY());
        }
        Sprite::draw(queue, nodeToWorld, displayedOpacity);
    }
};

} // namespace

void addTintShine(Sprite* tinted, const std::string& frameName) {
    if (!tinted || tinted->getChildByTag(kTagShine)) return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(shineFrameName(frameName));
    if (!frame) return;
    auto shine = Ptr<ShineLayer>::adopt(new ShineLayer());
    if (!shine->init()) return;
    shine->setSpriteFrame(frame);
    // Corner on corner: the child's origin is the owner's lower left, so frames of equal size
    // cover each other exactly.
    shine->setAnchorPoint(Vec2(0, 0));
    shine->setPosition(Vec2(0, 0));
    tinted->addChild(shine, kZShine, kTagShine);
}

void showColorSymbol(Node* block, int colour) {
    if (!block) return;
    // Removed before the checks, so an invalid colour or a missing symbol frame leaves the block
    // with no symbol rather than an outdated one.
    block->removeChildByTag(kTagSymbol);
    if (!isColorIndex(colour)) return;
    SpriteFrame* frame =
        SpriteFrameCache::getInstance()->getSpriteFrameByName("symbol_" + colorLetter(colour) + ".png");
    if (!frame) return;
    auto symbol = Sprite::createWithSpriteFrame(frame);
    const Size size = block->getContentSize();
    symbol->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    block->addChild(symbol, kZSymbol, kTagSymbol);
}
