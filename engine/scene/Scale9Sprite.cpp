#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/QuadBuilder.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ptr<Scale9Sprite> Scale9Sprite::create(const std::string& name, const Rect& capInsets) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return createWithSpriteFrame(f, capInsets);
    Ptr<Scale9Sprite> s = createWithSpriteFrame(nullptr, capInsets);
    if (Texture2D* t = TextureCache::getInstance()->addImage(name))
        s->setSpriteFrame(
            SpriteFrame::create(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh()))));
    return s;
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                          const Rect& capInsets) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) logOnce("missing sprite frame " + frameName);
    return createWithSpriteFrame(f, capInsets);
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(Lent<SpriteFrame> frame, const Rect& capInsets) {
    Ptr<Scale9Sprite> s = makeInit<Scale9Sprite>();
    s->setSpriteFrame(frame);
    s->capInsets_ = capInsets;
    return s;
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Scale9Sprite::setSpriteFrame(Lent<SpriteFrame> frame) {
    frame_ = Ptr<SpriteFrame>::share(frame);
    if (frame) setContentSize(frame->getOriginalSize());
}

void Scale9Sprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!frame_ || !frame_->getTexture()) return;
    const Rect& fr = frame_->getRect();
    const float fw = fr.size.width, fh = fr.size.height;
    const Size& size = getContentSize();
    if (fw <= 0 || fh <= 0 || size.width <= 0 || size.height <= 0) return;
    Rect in = capInsets_;
    if (in.size.width <= 0 || in.size.height <= 0) in = Rect(fw / 3, fh / 3, fw / 3, fh / 3);
    // Insets reaching outside the frame are pulled back inside it.
    const float inX0 = std::clamp(in.getMinX(), 0.0f, fw), inX1 = std::clamp(in.getMaxX(), inX0, fw);
    const float inY0 = std::clamp(in.getMinY(), 0.0f, fh), inY1 = std::clamp(in.getMaxY(), inY0, fh);
    // Source columns and rows in frame pixels (rows from the top).
    const float srcX[4] = {0, inX0, inX1, fw};
    const float srcY[4] = {0, inY0, inY1, fh};
    // Corners keep their size unless the target is smaller than both corners together.
    const float left = inX0, right = fw - inX1, top = inY0, bottom = fh - inY1;
    const float sx = left + right > size.width ? size.width / (left + right) : 1.0f;
    const float sy = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;
    // Destination columns left to right and rows top to bottom, in node points (y up).
    float dstX[4] = {0, left * sx, size.width - right * sx, size.width};
    float dstY[4] = {size.height, size.height - top * sy, bottom * sy, 0};
    // SDL's software renderer turns quads into integer rectangles by truncation, which leaves hairline gaps
    // between slices that meet at a fractional pixel; on an unrotated node every cut is moved onto a whole
    // output pixel so neighbours share exact edges.
    const AffineTransform& m = nodeToWorld;
    if (m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0) {
        for (int i = 0; i < 4; ++i) {
            dstX[i] = (std::round(m.a * dstX[i] + m.tx) - m.tx) / m.a;
            dstY[i] = (std::round(m.d * dstY[i] + m.ty) - m.ty) / m.d;
        }
    }
    const float tw = float(frame_->getTexture()->getPixelsWide()),
                th = float(frame_->getTexture()->getPixelsHigh());
    const Color4B color(getColor(), displayedOpacity);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float w = dstX[col + 1] - dstX[col], h = dstY[row] - dstY[row + 1];
            if (w <= 0 || h <= 0 || srcX[col + 1] <= srcX[col] || srcY[row + 1] <= srcY[row]) continue;
            UvRect uv{(fr.getMinX() + srcX[col]) / tw, (fr.getMinY() + srcY[row]) / th,
                      (fr.getMinX() + srcX[col + 1]) / tw, (fr.getMinY() + srcY[row + 1]) / th};
            addTexturedQuad(queue, nodeToWorld, Rect(dstX[col], dstY[row + 1], w, h), frame_->getTexture(),
                            uv, color, blend_);
        }
}

} // namespace engine
