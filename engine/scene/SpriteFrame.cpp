/*
 * Builds a frame from a texture and a pixel rectangle, working out the UVs for all four mirrorings
 * up front so that drawing only looks them up.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(Lent<Texture2D> texture, const Rect& rect, const std::string& name) {
    auto f = Ptr<SpriteFrame>::adopt(new SpriteFrame());
    f->texture_ = Ptr<Texture2D>::share(texture);
    f->rect_ = rect;
    f->name_ = name;
    UvRect uv;
    // Without a usable texture size the UVs keep their defaults, avoiding a division by zero. On a
    // 256-pixel-wide texture, x 64 and width 32 give 0.25 to 0.375.
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
        uv = {rect.getMinX() / w, rect.getMinY() / h, rect.getMaxX() / w, rect.getMaxY() / h};
    }
    for (unsigned flips = 0; flips < 4; ++flips)
        f->uvs_[flips] = flipped(uv, flips);
    return f;
}

} // namespace engine
