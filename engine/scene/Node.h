#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/NodeHeap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace engine {

class Action;
class RenderQueue;
class Scene;

/// The scene-graph node: a transform, children ordered by local z-order, actions, timers and listeners
/// that run only while the node is in the running scene and not paused.
class Node : public Ref {
public:
    // Nodes live in the node heap (see NodeHeap.h). Every node is aligned to a cache line, so these are
    // the forms a new or delete of any node calls.
    static void* operator new(std::size_t bytes, std::align_val_t align) {
        return align <= std::align_val_t(nodeHeap::kAlignment) ? nodeHeap::allocate(bytes)
                                                               : ::operator new(bytes, align);
    }
    static void operator delete(void* p, std::size_t bytes, std::align_val_t align) noexcept {
        if (align <= std::align_val_t(nodeHeap::kAlignment))
            nodeHeap::deallocate(p, bytes);
        else
            ::operator delete(p, align);
    }

    static Ptr<Node> create();
    Node();
    ~Node() override;
    /// Two-phase set-up; subclasses chain to it and return false to make create() fail.
    virtual bool init();

    // Hierarchy -----------------------------------------------------------------------------------
    /// Adds a child at z-order 0 (or the child's own z-order when it has one set).
    virtual void addChild(Lent<Node> child);
    virtual void addChild(Lent<Node> child, int localZOrder);
    virtual void addChild(Lent<Node> child, int localZOrder, int tag);
    /// Detaches a child; with cleanup its actions and timers (and its subtree's) are dropped too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    /// First child with the tag, or null.
    Node* getChildByTag(int tag) const;
    /// Children sorted by local z-order, ties in insertion order.
    const std::vector<Ptr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Moves a child to another z-order; it goes after existing children of that z-order.
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Geometry ------------------------------------------------------------------------------------
    void setPosition(const Vec2& p) {
        // Inline: games move many nodes a step. Only the translation needs working out again.
        position_ = p;
        transformDirt_ = TransformDirt(transformDirt_ | kMoved);
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// When set, the position places the node's origin instead of its anchor (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    /// The x scale; for a node scaled unevenly, the x scale too.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, positive turns clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    /// Transform from this node's space into its parent's.
    const AffineTransform& getNodeToParentTransform() const {
        if (transformDirt_ == kMoved)
            placeTransform();
        else if (transformDirt_ == kReshaped)
            rebuildTransform();
        return transform_;
    }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    /// Axis-aligned box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Colour --------------------------------------------------------------------------------------
    /// Own opacity 0..255; the drawn opacity multiplies in every ancestor's.
    virtual void setOpacity(uint8_t o) { tint_.alpha = o; }
    uint8_t getOpacity() const { return tint_.alpha; }
    /// Opacity including all ancestors'.
    uint8_t getDisplayedOpacity() const;
    /// Tint of this node only (children keep theirs).
    virtual void setColor(const Color3B& c) { tint_.color = c; }
    const Color3B& getColor() const { return tint_.color; }

    // Running state -------------------------------------------------------------------------------
    /// Called when the node joins the running scene; resumes its actions, timers and listeners.
    virtual void onEnter();
    /// Called after the enter transition finished (right after onEnter here).
    virtual void onEnterTransitionDidFinish() {}
    /// Called when the node leaves the running scene; pauses its actions, timers and listeners.
    virtual void onExit();
    bool isRunning() const { return running_; }
    /// Drops this subtree's actions and timers.
    virtual void cleanup();
    /// Pauses this node's actions, timers and listeners (not its children's).
    void pause();
    void resume();
    /// True when the node is running and not paused: its listeners may receive events.
    bool isActive() const { return running_ && !paused_; }
    /// The scene this node belongs to, or null while detached.
    Scene* getScene() const;
    /// Marks the button that Enter or a gamepad's Start presses while it is the front-most shown one.
    void setMainButton(bool main) { mainButton_ = main; }
    bool isMainButton() const { return mainButton_; }

    // Actions -------------------------------------------------------------------------------------
    /// Runs an action on this node and returns it.
    Action* runAction(Lent<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // Timers --------------------------------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    /// Calls update(dt) every step while active.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Repeating keyed timer; scheduling an existing key only changes its interval.
    void schedule(TimerCallback cb, float interval, const std::string& key);
    /// Keyed timer with a repeat count (repeats after the first call) and an initial delay.
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    /// One-shot keyed timer.
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Drops every timer and the update of this node.
    void unscheduleAllCallbacks();
    /// Per-step hook for scheduleUpdate().
    virtual void update(float dt);

    // Drawing -------------------------------------------------------------------------------------
    /// Emits this subtree into the render queue (children below z 0 first, then self, then the rest).
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    /// Emits this node's own quads; nodes without a picture emit nothing.
    virtual void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity);

protected:
    void markTransformDirty() {
        transformDirt_ = kReshaped;
        cornersGeneration_ = 0;
    }
    /// What a visit hands on to this node's picture and children: its world transform and displayed
    /// opacity; false when the node is hidden and nothing of it is drawn.
    bool visitState(const AffineTransform& parentToWorld, uint8_t parentOpacity, AffineTransform& world,
                    uint8_t& displayed) const {
        if (!visible_) return false;
        world = parentToWorld * getNodeToParentTransform();
        displayed = displayedUnder(parentOpacity);
        return true;
    }
    /// The colour drawn at a displayed opacity.
    Color4B displayedColor(uint8_t displayed) const { return tint_.withAlpha(displayed); }
    uint8_t displayedUnder(uint8_t parentOpacity) const {
        return static_cast<uint8_t>(unsigned(tint_.alpha) * parentOpacity / 255);
    }
    /// For a node its parent draws as a leaf: the corners of its own rectangle (0, 0, width, height) in
    /// world space, exactly as its transform under `parentToWorld` places them. Their offsets from the
    /// origin are kept for as long as the parent's world keeps its linear part (`parentGeneration`, see
    /// worldGeneration) and this node its own, so a frame of a moved leaf only places its origin.
    QuadCorners leafCorners(const AffineTransform& parentToWorld, uint64_t parentGeneration) {
        if (cornersGeneration_ != parentGeneration) [[unlikely]]
            keepCornerOffsets(parentToWorld, parentGeneration);
        // Kept offsets imply a transform that is not reshaped: the turned anchor is current.
        return cornerOffsets_.at(parentToWorld.apply(translation()));
    }
    /// True for a kind of node that a parent may draw without calling visit or draw: a plain sprite.
    virtual bool drawsAsPlainSprite() const { return false; }
    void sortChildrenIfNeeded() const {
        if (!childrenSorted_) sortChildren();
    }
    virtual void onChildOrderChanged() {}

private:
    // Whether the cached transform still holds, holds but for the translation, or must be rebuilt. A
    // reshaped transform has the moved bit too, so a move marks any of them with one unconditional or.
    enum TransformDirt : uint8_t { kClean = 0, kMoved = 1, kReshaped = 3 };
    // A node that only moved keeps its turn, scale and anchor: only the translation is new.
    void placeTransform() const {
        const Vec2 t = translation();
        transform_.tx = t.x;
        transform_.ty = t.y;
        transformDirt_ = kClean;
    }
    // The transform's translation, from the position and the turned anchor.
    Vec2 translation() const {
        const Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchorInPoints() : position_;
        return origin - anchorTerm_;
    }
    void rebuildTransform() const;
    void keepCornerOffsets(const AffineTransform& parentToWorld, uint64_t parentGeneration);
    // A number that stays the same for as long as the linear part of the world this node is drawn
    // under does, and that no other node's world and no earlier linear part of this one ever had.
    uint64_t worldGeneration(const AffineTransform& world);
    Vec2 anchorInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Draws a child; true when that went through its visit, which may have changed the children.
    bool visitChild(Node& child, RenderQueue& queue, const AffineTransform& world, uint8_t displayed,
                    uint64_t generation);
    void insertChild(Node* child, int localZOrder);
    void sortChildren() const;
    void detachChild(size_t index, bool cleanup);

    // Seldom read while drawing: identity, hierarchy, the parts of the transform a move keeps.
    int tag_ = -1;
    Node* parent_ = nullptr;
    uint64_t orderOfArrival_ = 0;
    std::string name_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable float trigRotation_ = 0, trigCos_ = 1, trigSin_ = 0;
    mutable std::vector<Ptr<Node>> children_;
    int localZOrder_ = 0;
    mutable bool childrenSorted_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool mainButton_ = false;
    // Read when the node is drawn the full way, or as a leaf whose corners' offsets must be worked out.
    mutable AffineTransform transform_;
    Size contentSize_;
    // The linear part of the world this node was last drawn under, and its generation (0: none yet).
    float lastWorldLinear_[4] = {};
    uint64_t worldGeneration_ = 0;

    // What moving and drawing a node read, in one cache line of its own that a sprite's own drawing
    // fields complete: moving and drawing a plain sprite touch this line and no other of the node. The
    // line is full; a new field belongs among those above.
    alignas(64) Vec2 position_;
    // The turned and scaled anchor (the part of the translation that does not come from the position).
    mutable Vec2 anchorTerm_;
    // Drawn as a leaf: its corners' offsets in world space, valid while cornersGeneration_ is the
    // parent's world generation (0: not valid).
    CornerOffsets cornerOffsets_;
    uint64_t cornersGeneration_ = 0;
    // The colour and own opacity.
    Tint tint_;
    mutable TransformDirt transformDirt_ = kReshaped;
    bool visible_ : 1 = true;
    bool ignoreAnchorForPosition_ : 1 = false;
    // Exactly a Sprite (decided when added to a parent), and of those the ones without children, which
    // the parent's child loop draws itself.
    bool plainSprite_ : 1 = false;
    bool drawnInline_ : 1 = false;
};

/// Tag value of nodes and actions that were not given one.
inline constexpr int kInvalidTag = -1;

} // namespace engine
