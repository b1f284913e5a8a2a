#pragma once
#include "engine/scene/Sprite.h"

namespace engine {

/// Shows a share of a sprite: a bar that grows from the midpoint along the axes of the change rate.
/// With midpoint (0, 0) and rate (1, 0) it reveals the sprite from its left edge, in x only.
class ProgressTimer : public Node {
public:
    /// Only the bar type exists; the name keeps call sites explicit.
    enum class Type { Bar };
    static Ptr<ProgressTimer> create(Lent<Sprite> sprite);
    bool init() override;

    void setSprite(Lent<Sprite> sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    /// 0 to 100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    /// Where the bar starts, in fractions of the sprite (0..1 each).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    /// How much each axis follows the percentage: 1 grows with it, 0 always shows the whole extent.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    /// The shown part of the sprite, in fractions of its size (origin bottom-left).
    Rect revealedFraction() const;

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    Ptr<Sprite> sprite_;
    Type type_ = Type::Bar;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

} // namespace engine
