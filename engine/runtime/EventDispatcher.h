#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {

class Node;

/// One finger on the screen, in world points.
class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

private:
    friend class EventDispatcher;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

/// Passed to listeners; stopping it keeps it from listeners further back.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

/// The phone's keys as the game sees them. Escape and Backspace on desktop act as Back.
enum class KeyCode { Back, Menu, Unknown };

/// Receives touches one at a time; a began that returns true claims the touch's moves and end.
class EventListenerTouchOneByOne : public Ref {
public:
    static Ptr<EventListenerTouchOneByOne> create() {
        return Ptr<EventListenerTouchOneByOne>::adopt(new EventListenerTouchOneByOne());
    }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// A swallowing listener that claims a touch hides it from every listener behind it.
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

private:
    EventListenerTouchOneByOne() = default;
    bool swallow_ = false;
    bool enabled_ = true;
};

/// Receives key presses and releases.
class EventListenerKeyboard : public Ref {
public:
    static Ptr<EventListenerKeyboard> create() {
        return Ptr<EventListenerKeyboard>::adopt(new EventListenerKeyboard());
    }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() = default;
};

/// Routes touches and keys to listeners bound to nodes, front-most node first. Listeners of nodes that
/// are detached or paused receive nothing.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(Lent<EventListenerTouchOneByOne> listener, Node* node);
    void addEventListenerWithSceneGraphPriority(Lent<EventListenerKeyboard> listener, Node* node);
    void removeEventListener(Ref* listener);
    void removeListenersForNode(Node* node);
    void removeAllListeners();
    /// Blocks all touches (a transition is running).
    void setTouchBlocked(bool b) { touchBlocked_ = b; }

    /// Feed from the platform, positions in world points.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    /// Cancels every tracked touch (their claimers get the cancel, or the end when they have none).
    void cancelAllTouches();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    /// Where a tracked finger was last seen (its start when unknown).
    Vec2 lastTouchLocation(int id) const {
        auto it = touches_.find(id);
        return it == touches_.end() ? Vec2() : it->second.touch.location_;
    }
    /// Touches currently claimed (tests).
    size_t activeTouchCount() const { return touches_.size(); }

private:
    struct TouchBinding {
        Ptr<EventListenerTouchOneByOne> listener;
        Node* node;
    };
    struct KeyBinding {
        Ptr<EventListenerKeyboard> listener;
        Node* node;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<Ptr<EventListenerTouchOneByOne>> claimers;
    };
    /// Bound nodes that can receive events, front-most first.
    template <class Binding> std::vector<Binding> inPriorityOrder(const std::vector<Binding>& bindings) const;
    bool isLive(const Ref* listener) const;
    void finishTouch(int id, Vec2 location, bool cancelled);

    std::vector<TouchBinding> touchListeners_;
    std::vector<KeyBinding> keyListeners_;
    std::map<int, ActiveTouch> touches_;
    bool touchBlocked_ = false;
};

} // namespace engine
