#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/QuadBuilder.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

/// A node that draws one sprite frame, tinted by its colour and faded by its displayed opacity.
class Sprite : public Node {
public:
    /// An empty sprite (no picture, zero size).
    static Ptr<Sprite> create();
    /// A sprite of a whole image file found on the search paths; empty (with a log line) when missing.
    static Ptr<Sprite> create(const std::string& file);
    /// A sprite of an atlas frame; empty (with a log line) when the frame is unknown.
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ptr<Sprite> createWithSpriteFrame(Lent<SpriteFrame> frame);
    static Ptr<Sprite> createWithTexture(Lent<Texture2D> texture);

    bool init() override;
    /// Shows another frame; the content size becomes the frame's size.
    virtual void setSpriteFrame(Lent<SpriteFrame> frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    void setTexture(Lent<Texture2D> texture);

    /// Mirrors the picture only; the node's geometry and children stay.
    void setFlippedX(bool f) { flips_ = f ? flips_ | kFlipX : flips_ & ~kFlipX; }
    void setFlippedY(bool f) { flips_ = f ? flips_ | kFlipY : flips_ & ~kFlipY; }
    bool isFlippedX() const { return flips_ & kFlipX; }
    bool isFlippedY() const { return flips_ & kFlipY; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;
    /// Draws this sprite as its visit would when it has no children, without a virtual call; the parent's
    /// world has the generation given (see Node::leafCorners).
    [[gnu::always_inline]] void visitAsLeaf(RenderQueue& queue, const AffineTransform& parentToWorld,
                                            uint8_t parentOpacity, uint64_t parentGeneration) {
        if (!isVisible() || !frame_ || !frame_->getTexture()) return;
        const uint8_t displayed = displayedUnder(parentOpacity);
        if (displayed == 0) return;
        // The frame's own UVs by reference: addQuadAt reads them only once the quad is kept.
        addQuadAt(queue, leafCorners(parentToWorld, parentGeneration), frame_->getTexture(),
                  frame_->getUvRect(flips_), displayedColor(displayed), blend_);
    }

protected:
    bool drawsAsPlainSprite() const override;
    /// The frame's texture coordinates after flips.
    UvRect flippedUv() const { return frame_ ? frame_->getUvRect(flips_) : flipped(UvRect{}, flips_); }

private:
    void drawFrame(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
        if (!frame_ || !frame_->getTexture()) return;
        const Size& s = getContentSize();
        addTexturedQuad(queue, nodeToWorld, Rect(0, 0, s.width, s.height), frame_->getTexture(), flippedUv(),
                        Color4B(getColor(), displayedOpacity), blend_);
    }

    // Placed in the room the node leaves at the end of its drawing line, which they complete.
    uint8_t flips_ = 0; // kFlipX, kFlipY
    BlendMode blend_ = BlendMode::Alpha;
    Ptr<SpriteFrame> frame_;
};

} // namespace engine
