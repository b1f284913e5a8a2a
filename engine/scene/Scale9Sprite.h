#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

/// A nine-slice picture: the frame is cut by the cap insets into corners (drawn unscaled), edges
/// (stretched along their length) and a centre (stretched both ways), so it can fill any content size.
/// When the size is smaller than the corners, the corners shrink to fit.
class Scale9Sprite : public Node {
public:
    /// From an atlas frame by name, or else an image file on the search paths. Empty (with one log line)
    /// when neither exists.
    static Ptr<Scale9Sprite> create(const std::string& name, const Rect& capInsets = Rect());
    static Ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName,
                                                       const Rect& capInsets = Rect());
    static Ptr<Scale9Sprite> createWithSpriteFrame(Lent<SpriteFrame> frame, const Rect& capInsets = Rect());
    bool init() override;

    /// Shows another frame; the content size becomes the frame's size.
    void setSpriteFrame(Lent<SpriteFrame> frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The stretchable middle in frame pixels, origin at the frame's top-left; an empty rectangle means
    /// the middle third in each direction.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    /// The size to stretch to (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setBlendMode(BlendMode b) { blend_ = b; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    Ptr<SpriteFrame> frame_;
    Rect capInsets_;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace engine
