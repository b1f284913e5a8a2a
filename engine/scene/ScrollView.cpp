/*
 * Scrolls a container node inside a clipped view; the container's position is the content offset.
 * Dragging, gliding, animation and resizing all go through applyOffset, which clamps the offset
 * and reports real changes to onScroll and then to the delegate. The touch callbacks only record
 * speed and flags for the glide, and update() plays it out frame by frame. init() has to run
 * first, since it creates the container that the other methods use.
 */
#include "engine/scene/ScrollView.h"

#include "engine/runtime/Director.h"
#include "engine/scene/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Finger travel, in points, below which a touch still counts as a tap.
constexpr float kTapSlop = 12;
/// Share of the glide speed kept per 1/60 s step; the glide fades in about half a second.
constexpr float kGlideKeep = 0.9f;
/// Glide speed (points per step) at which the content stops.
constexpr float kGlideStop = 0.5f;
// Seconds an animated scroll takes, whatever the distance.
constexpr float kAnimatedScrollTime = 0.15f;
} // namespace

Ptr<ScrollView> ScrollView::create(const Size& viewSize) {
    Ptr<ScrollView> v = makeInit<ScrollView>();
    v->setViewSize(viewSize);
    return v;
}

bool ScrollView::init() {
    container_ = Node::create();
    container_->setIgnoreAnchorPointForPosition(true);
    addChild(container_);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // One finger drags at a time: a second touch is refused while dragging_ is set. Accepting a
    // touch stops a running glide or animation, so a finger catches moving content.
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!touchEnabled_ || dragging_ || !isWorldPointInView(t->getLocation())) return false;
        // A view under a hidden ancestor must not take touches either, so the whole parent chain
        // is tested.
        for (const Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        dragging_ = true;
        moved_ = false;
        gliding_ = animating_ = false;
        velocity_ = Vec2();
        touchId_ = t->getId();
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        if (!dragging_ || t->getId() != touchId_) return;
        // Once set, moved_ stays set for the touch, so a finger that travels 13 points and comes
        // back is still a drag, not a tap.
        if (t->getLocation().distance(t->getStartLocation()) > kTapSlop) moved_ = true;
        if (!moved_) return;
        // Both points are converted before subtracting, so the content keeps up with the finger in
        // a scaled view: at scale 2, 10 world points move it by 5.
        Vec2 d = convertToNodeSpace(t->getLocation()) - convertToNodeSpace(t->getPreviousLocation());
        if (direction_ == Direction::Vertical)
            d.x = 0;
        else
            d.y = 0;
        // The last move's step doubles as the starting glide speed.
        velocity_ = d;
        applyOffset(getContentOffset() + d);
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        if (!dragging_ || t->getId() != touchId_) return;
        dragging_ = false;
        if (!moved_) {
            onTap(t->getLocation());
            return;
        }
        gliding_ = velocity_.length() > kGlideStop;
    };
    // A cancelled touch neither taps nor glides; the content stays where the drag left it.
    listener_->onTouchCancelled = [this](Touch*, Event*) { dragging_ = false; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    scheduleUpdate();
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    setContentSize(size);
    // The bounds depend on the view and container sizes, so a change of either clamps the offset
    // again.
    applyOffset(getContentOffset());
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
    applyOffset(getContentOffset());
}

Size ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

// The y axis points up. For a view 300 high and content 1000 high the lower bound is -700, where
// the top edges meet; at 0 the bottom edges meet. Content 200 high gives 100, which again lines up
// the tops.
Vec2 ScrollView::minContainerOffset() const {
    const Size v = getViewSize(), c = getContainerSize();
    // Content shorter than the view is pinned to the view's top, not its bottom.
    return Vec2(std::min(0.0f, v.width - c.width), v.height - c.height);
}

Vec2 ScrollView::clampOffset(Vec2 o) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // When the content is shorter than the view, lo lies above hi and wins: the content stays at the top.
    return Vec2(std::clamp(o.x, lo.x, std::max(lo.x, hi.x)), std::clamp(o.y, lo.y, std::max(lo.y, hi.y)));
}

void ScrollView::applyOffset(Vec2 o) {
    o = clampOffset(o);
    // An unchanged offset triggers no callbacks. The position is set before they run, so they read
    // the new offset.
    if (o == container_->getPosition()) return;
    container_->setPosition(o);
    onScroll();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    gliding_ = false;
    if (!animated) {
        animating_ = false;
        applyOffset(offset);
        return;
    }
    animating_ = true;
    animFrom_ = getContentOffset();
    // The target is clamped before the animation starts; otherwise the content would hit the bound
    // early and stand still for the remaining time.
    animTo_ = clampOffset(offset);
    animTime_ = 0;
}

bool ScrollView::isWorldPointInView(Vec2 world) const {
    const Vec2 p = convertToNodeSpace(world);
    const Size s = getViewSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

void ScrollView::update(float dt) {
    if (animating_) {
        animTime_ += dt;
        // Capping at 1 makes the last step land on the target. With a dt of 0.05 the first step
        // covers a third of the way.
        const float t = std::min(1.0f, animTime_ / kAnimatedScrollTime);
        applyOffset(animFrom_ + (animTo_ - animFrom_) * t);
        if (t >= 1) animating_ = false;
    }
    if (gliding_ && !dragging_) {
        const Vec2 before = getContentOffset();
        // Each update is one glide step, not scaled by dt. A speed of 10 moves the content 10, 9,
        // then 8.1 points, and drops below the stop speed after 29 steps.
        applyOffset(before + velocity_);
        velocity_ = velocity_ * kGlideKeep;
        // Stop when slow or when a bound holds the content still.
        if (velocity_.length() < kGlideStop || getContentOffset() == before) gliding_ = false;
    }
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    const Size s = getViewSize();
    const Rect px = world.applyToRect(Rect(0, 0, s.width, s.height));
    // Rounded outwards so partly covered edge pixels are kept: 10.3 to 50.2 becomes 10 to 51.
    const int x0 = int(std::floor(px.getMinX())), y0 = int(std::floor(px.getMinY()));
    const int x1 = int(std::ceil(px.getMaxX())), y1 = int(std::ceil(px.getMaxY()));
    queue.pushClip(x0, y0, x1 - x0, y1 - y0);
    // Takes the parent's transform, not `world`, which already includes this node's own and serves
    // only the clip. The clip must be popped after the children are drawn.
    Node::visit(queue, parentToWorld, parentOpacity);
    queue.popClip();
}

} // namespace engine
