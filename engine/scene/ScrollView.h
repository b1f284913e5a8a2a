#pragma once
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollView;

/// Told whenever a scroll view's content offset changes.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// The content moved; read the new offset with view->getContentOffset().
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
};

/// A clipped window of `viewSize` onto a larger container that the finger drags, with a short glide after
/// release. The content offset is the container's position; it stays between the minimum and maximum
/// container offsets. Drawing is clipped to the view's rectangle.
class ScrollView : public Node {
public:
    enum class Direction { Vertical, Horizontal };
    static Ptr<ScrollView> create(const Size& viewSize);
    bool init() override;

    void setViewSize(const Size& size);
    Size getViewSize() const { return getContentSize(); }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    /// The node that holds the scrolled content.
    Node* getContainer() const { return container_.get(); }
    /// Size of the scrolled content (the container's content size).
    void setContainerSize(const Size& size);
    Size getContainerSize() const;
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    /// Moves the content; clamped into range; animated glides there in a fraction of a second.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    /// The offset that shows the content's end (bottom of a vertical list); never above the maximum.
    Vec2 minContainerOffset() const;
    /// The offset that shows the content's start at the view's origin (0, 0).
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return dragging_; }
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    /// True when a world point lies inside the view's rectangle.
    bool isWorldPointInView(Vec2 world) const;

    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    /// Called after every offset change (tables lay out their cells here).
    virtual void onScroll() {}
    /// A touch that began and ended in the view without dragging.
    virtual void onTap(Vec2 world) { (void)world; }

private:
    Vec2 clampOffset(Vec2 o) const;
    void applyOffset(Vec2 o);

    Ptr<Node> container_;
    Ptr<EventListenerTouchOneByOne> listener_;
    ScrollViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    bool moved_ = false;
    int touchId_ = -1;
    Vec2 velocity_;
    bool gliding_ = false;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animTime_ = 0;
};

} // namespace engine
