#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <typeinfo>

namespace engine {

// A sprite's own drawing fields sit in the room left at the end of the node's drawing line, so moving
// and drawing a plain sprite read one cache line of it.
static_assert(sizeof(Sprite) == sizeof(Node), "a sprite's fields no longer fit the node's last line");

Ptr<Sprite> Sprite::create() {
    return makeInit<Sprite>();
}

Ptr<Sprite> Sprite::create(const std::string& file) {
    Ptr<Sprite> s = create();
    if (Texture2D* t = TextureCache::getInstance()->addImage(file)) s->setTexture(t);
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Ptr<Sprite> s = create();
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        s->setSpriteFrame(f);
    else
        logOnce("missing sprite frame " + frameName);
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(Lent<SpriteFrame> frame) {
    Ptr<Sprite> s = create();
    s->setSpriteFrame(frame);
    return s;
}

Ptr<Sprite> Sprite::createWithTexture(Lent<Texture2D> texture) {
    Ptr<Sprite> s = create();
    s->setTexture(texture);
    return s;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Sprite::setSpriteFrame(Lent<SpriteFrame> frame) {
    frame_ = Ptr<SpriteFrame>::share(frame);
    if (frame) setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        setSpriteFrame(f);
    else
        logOnce("missing sprite frame " + frameName);
}

void Sprite::setTexture(Lent<Texture2D> texture) {
    if (!texture) return;
    setSpriteFrame(SpriteFrame::create(
        texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()))));
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    drawFrame(queue, nodeToWorld, displayedOpacity);
}

bool Sprite::drawsAsPlainSprite() const {
    // Only a sprite of exactly this class: a subclass may draw otherwise or visit otherwise.
    return typeid(*this) == typeid(Sprite);
}

} // namespace engine
