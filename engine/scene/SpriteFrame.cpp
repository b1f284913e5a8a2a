#include "engine/scene/SpriteFrame.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(Lent<Texture2D> texture, const Rect& rect, const std::string& name) {
    auto f = Ptr<SpriteFrame>::adopt(new SpriteFrame());
    f->texture_ = Ptr<Texture2D>::share(texture);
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
