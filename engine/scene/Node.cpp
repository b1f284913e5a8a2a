#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

// Every node is over-aligned, so a new or delete of any node goes through the node's aligned forms.
static_assert(alignof(Node) == nodeHeap::kAlignment, "nodes no longer go through the node heap");

namespace {
uint64_t gArrivalCounter = 0;
// Handed out once each: no two worlds (of one node or of two) ever share a generation.
uint64_t gLastWorldGeneration = 0;
ActionManager& actions() {
    return Director::getInstance()->getActionManager();
}
Scheduler& scheduler() {
    return Director::getInstance()->getScheduler();
}
// The action manager keeps whether each of its targets is active, so stepping need not read the node.
void tellActions(const Node* node) {
    if (Director* d = Director::peekInstance()) d->getActionManager().targetActivityChanged(node);
}
} // namespace

Ptr<Node> Node::create() {
    return makeInit<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children may outlive us through other owners; they must not point back.
    for (auto& c : children_)
        c->parent_ = nullptr;
    if (Director* d = Director::peekInstance()) {
        d->getActionManager().removeAllActionsFromTarget(this);
        d->getScheduler().unscheduleAll(this);
        d->getEventDispatcher().removeListenersForNode(this);
    }
}

bool Node::init() {
    return true;
}

// Hierarchy ---------------------------------------------------------------------------------------

void Node::addChild(Lent<Node> child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Lent<Node> child, int localZOrder) {
    if (!child || child->parent_ || child == this) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Lent<Node> child, int localZOrder, int tag) {
    if (!child || child->parent_ || child == this) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++gArrivalCounter;
    if (!children_.empty() && childrenSorted_) {
        const Node* last = children_.back().get();
        if (last->localZOrder_ > localZOrder) childrenSorted_ = false;
    }
    children_.push_back(Ptr<Node>::share(child));
    child->parent_ = this;
    child->plainSprite_ = child->drawsAsPlainSprite();
    child->drawnInline_ = child->plainSprite_ && child->children_.empty();
    drawnInline_ = false;
    child->markTransformDirty();
    onChildOrderChanged();
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(size_t index, bool cleanupChild) {
    Ptr<Node> child = children_[index];
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
    if (children_.empty()) drawnInline_ = plainSprite_;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanupChild);
            return;
        }
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    auto old = std::move(children_);
    children_.clear();
    drawnInline_ = plainSprite_;
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanupChildren) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::sortChildren() const {
    std::stable_sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

const std::vector<Ptr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++gArrivalCounter;
    childrenSorted_ = false;
    onChildOrderChanged();
}

void Node::setLocalZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

// Geometry ----------------------------------------------------------------------------------------

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::rebuildTransform() const {
    // Local point p maps to: position + R * S * (p - anchorInPoints), with clockwise rotation.
    const Vec2 anchorPts = anchorInPoints();
    if (rotation_ != trigRotation_) {
        // Most nodes never turn: keep the last angle's sine and cosine instead of recomputing them.
        const float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
        trigCos_ = std::cos(rad);
        trigSin_ = std::sin(rad);
        trigRotation_ = rotation_;
    }
    const float c = trigCos_, s = trigSin_;
    AffineTransform& t = transform_;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Scale and rotate around the anchor; ignoring the anchor only changes what the position places.
    anchorTerm_ = Vec2(t.a * anchorPts.x + t.c * anchorPts.y, t.b * anchorPts.x + t.d * anchorPts.y);
    placeTransform();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = tint_.alpha;
    for (const Node* p = parent_; p; p = p->parent_)
        o = o * p->tint_.alpha / 255;
    return static_cast<uint8_t>(o);
}

// Running state -----------------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    tellActions(this);
    // Children may be added or removed by their own onEnter; iterate over a snapshot.
    auto snapshot = getChildren();
    for (auto& c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    tellActions(this);
    auto snapshot = getChildren();
    for (auto& c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    actions().removeAllActionsFromTarget(this);
    scheduler().unscheduleAll(this);
    for (auto& c : children_)
        c->cleanup();
}

void Node::pause() {
    paused_ = true;
    tellActions(this);
}
void Node::resume() {
    paused_ = false;
    tellActions(this);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

// Actions -----------------------------------------------------------------------------------------

Action* Node::runAction(Lent<Action> action) {
    actions().addAction(action, this);
    return action;
}
void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return actions().getNumberOfRunningActionsByTag(this, tag);
}

// Timers ------------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this);
}
void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}
void Node::schedule(TimerCallback cb, float interval, const std::string& key) {
    scheduler().schedule(std::move(cb), this, interval, Scheduler::kRepeatForever, 0, key);
}
void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(std::move(cb), this, interval, repeat, delay, key);
}
void Node::scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
    // A delay of 0 still waits for the next step, as the caller is usually mid-step.
    scheduler().schedule(std::move(cb), this, 0, 0, std::max(delay, 1e-6f), key);
}
void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAll(this);
}
void Node::update(float) {}

// Drawing -----------------------------------------------------------------------------------------

void Node::keepCornerOffsets(const AffineTransform& parentToWorld, uint64_t parentGeneration) {
    // What a visit and draw would work out, the same products in the same order.
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    const Rect own(0, 0, contentSize_.width, contentSize_.height);
    cornerOffsets_ = world.cornerOffsets(own.getMaxX(), own.getMaxY());
    cornersGeneration_ = parentGeneration;
}

uint64_t Node::worldGeneration(const AffineTransform& world) {
    // Compared bit for bit: equal bits give equal products, signed zeros and NaN included.
    const float linear[4] = {world.a, world.b, world.c, world.d};
    if (worldGeneration_ == 0 || std::memcmp(linear, lastWorldLinear_, sizeof linear) != 0) {
        std::memcpy(lastWorldLinear_, linear, sizeof linear);
        worldGeneration_ = ++gLastWorldGeneration;
    }
    return worldGeneration_;
}

// Inlined into the child loop, which then keeps the parent's state in registers from child to child.
[[gnu::always_inline]] inline bool Node::visitChild(Node& child, RenderQueue& queue,
                                                    const AffineTransform& world, uint8_t displayed,
                                                    uint64_t generation) {
    // A plain sprite without children is drawn here, inline, instead of through its visit and draw.
    if (child.drawnInline_) {
        static_cast<Sprite&>(child).visitAsLeaf(queue, world, displayed, generation);
        return false;
    }
    child.visit(queue, world, displayed);
    return true;
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    AffineTransform world;
    uint8_t displayed = 0;
    if (!visitState(parentToWorld, parentOpacity, world, displayed)) return;
    if (children_.empty()) {
        // Most nodes drawn are leaves (sprites): no child loops for them.
        draw(queue, world, displayed);
        return;
    }
    sortChildrenIfNeeded();
    const uint64_t generation = worldGeneration(world);
    // Children below z 0, then this node's own picture, then the rest; one loop, so the inline drawing
    // of plain sprites is compiled once, into it.
    // Only code of the game's (a picture, a visit the full way) may change the children while they are
    // drawn: the list is looked at again after it, and kept in registers over the leaves drawn here.
    const Ptr<Node>* kids = children_.data();
    size_t count = children_.size();
    bool drawnSelf = false;
    for (size_t i = 0; i < count; ++i) {
        if (!drawnSelf && kids[i]->localZOrder_ >= 0) {
            draw(queue, world, displayed);
            drawnSelf = true;
            // Go on with whatever is at this place now.
            kids = children_.data();
            count = children_.size();
            if (i >= count) break;
        }
        if (visitChild(*kids[i], queue, world, displayed, generation)) {
            kids = children_.data();
            count = children_.size();
        }
    }
    if (!drawnSelf) draw(queue, world, displayed);
}

void Node::draw(RenderQueue&, const AffineTransform&, uint8_t) {}

} // namespace engine
