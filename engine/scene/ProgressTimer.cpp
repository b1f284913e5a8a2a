#include "engine/scene/ProgressTimer.h"

#include "engine/scene/QuadBuilder.h"

#include <algorithm>

namespace engine {

Ptr<ProgressTimer> ProgressTimer::create(Lent<Sprite> sprite) {
    Ptr<ProgressTimer> p = makeInit<ProgressTimer>();
    p->setSprite(sprite);
    return p;
}

bool ProgressTimer::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ProgressTimer::setSprite(Lent<Sprite> sprite) {
    sprite_ = Ptr<Sprite>::share(sprite);
    if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    rate_ = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
}

Rect ProgressTimer::revealedFraction() const {
    const float p = percentage_ / 100.0f;
    // Along an axis the shown length is p where the rate is 1 and all of it where the rate is 0; the
    // midpoint stays fixed, so the bar grows away from it on both sides in proportion.
    auto span = [&](float mid, float rate, float& lo, float& hi) {
        const float len = 1.0f - rate * (1.0f - p);
        lo = mid - mid * len;
        hi = mid + (1.0f - mid) * len;
    };
    float x0, x1, y0, y1;
    span(midpoint_.x, rate_.x, x0, x1);
    span(midpoint_.y, rate_.y, y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!sprite_ || !sprite_->getTexture() || !sprite_->getSpriteFrame()) return;
    const Rect f = revealedFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const Size& s = getContentSize();
    UvRect uv = sprite_->getSpriteFrame()->getUvRect();
    if (sprite_->isFlippedX()) std::swap(uv.u0, uv.u1);
    if (sprite_->isFlippedY()) std::swap(uv.v0, uv.v1);
    // Texture v runs downward, node y upward: the bottom fraction y0 maps near v1.
    const UvRect part{uv.u0 + (uv.u1 - uv.u0) * f.getMinX(), uv.v1 + (uv.v0 - uv.v1) * f.getMaxY(),
                      uv.u0 + (uv.u1 - uv.u0) * f.getMaxX(), uv.v1 + (uv.v0 - uv.v1) * f.getMinY()};
    const Color3B a = getColor(), b = sprite_->getColor();
    const Color4B color(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255),
                        uint8_t(unsigned(displayedOpacity) * sprite_->getOpacity() / 255));
    addTexturedQuad(
        queue, nodeToWorld,
        Rect(f.getMinX() * s.width, f.getMinY() * s.height, f.size.width * s.width, f.size.height * s.height),
        sprite_->getTexture(), part, color, sprite_->getBlendMode());
}

} // namespace engine
