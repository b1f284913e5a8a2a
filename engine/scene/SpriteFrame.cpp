#include "engine/scene/SpriteFrame.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(Texture2D* texture, const Rect& rect, const std::string& name) {
    Ptr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = texture;
    f->rect_ = rect;
    f->name_ = name;
    return f;
}

UvRect SpriteFrame::getUvRect() const {
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return {};
    const float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    return {rect_.getMinX() / w, rect_.getMinY() / h, rect_.getMaxX() / w, rect_.getMaxY() / h};
}

} // namespace engine
