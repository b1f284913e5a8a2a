#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/QuadBuilder.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace engine {

/// A rectangle of a texture, in pixels with the origin at the texture's top-left.
class SpriteFrame : public Ref {
public:
    static Ptr<SpriteFrame> create(Lent<Texture2D> texture, const Rect& rectInPixels,
                                   const std::string& name = {});
    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }
    const std::string& getName() const { return name_; }
    /// The frame's rectangle in normalised texture coordinates.
    const UvRect& getUvRect() const { return uvs_[0]; }
    /// The same with the picture mirrored as `flips` (FlipBits) says.
    const UvRect& getUvRect(unsigned flips) const { return uvs_[flips & (kFlipX | kFlipY)]; }

private:
    SpriteFrame() = default;
    Ptr<Texture2D> texture_;
    Rect rect_;
    std::string name_;
    // Worked out once for each way of mirroring: every sprite showing the frame needs one in every drawn
    // frame, and neither the rectangle nor the texture's size ever changes.
    UvRect uvs_[4];
};

} // namespace engine
