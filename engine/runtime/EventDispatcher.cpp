/*
 * Offers touches and keys to listeners bound to scene nodes, ordered by where those nodes fall in
 * the running scene's drawing order. A touch is offered once, when it begins; the listeners that
 * claim it are kept under the finger's id in touches_, and its moves and end go straight to them.
 * Keys are ranked afresh on each press and release. Callbacks may add or remove listeners, so
 * delivery walks a copy and asks isLive just before each call.
 */
#include "engine/runtime/EventDispatcher.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// Front-most first means the reverse of drawing order: later-drawn nodes sit on top. Only the nodes
// already in `rank` (the listeners' nodes, at -1) are given their place: a scene has thousands of
// nodes and a handful of listeners.
void rankInDrawOrder(Node* n, std::unordered_map<const Node*, int>& rank, int& counter) {
    // Children below zero in local z come before their parent, the rest after it; stopping at the
    // first non-negative one relies on the children being sorted by z. With children at -1, 0 and
    // 2 and the counter at 0, they get 0, 2 and 3 and the parent gets 1.
    const auto& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankInDrawOrder(children[i].get(), rank, counter);
    if (auto it = rank.find(n); it != rank.end()) it->second = counter;
    ++counter;
    for (; i < children.size(); ++i)
        rankInDrawOrder(children[i].get(), rank, counter);
}
} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(Lent<EventListenerTouchOneByOne> listener,
                                                             Node* node) {
    if (listener && node) touchListeners_.push_back({Ptr<EventListenerTouchOneByOne>::share(listener), node});
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(Lent<EventListenerKeyboard> listener,
                                                             Node* node) {
    if (listener && node) keyListeners_.push_back({Ptr<EventListenerKeyboard>::share(listener), node});
}

// Leaves touches_ alone: a claimer removed in mid-touch stays in the touch's claimers, but isLive
// no longer finds a binding for it, so no further callback reaches it.
void EventDispatcher::removeEventListener(Ref* listener) {
    std::erase_if(touchListeners_, [&](const TouchBinding& b) { return b.listener.get() == listener; });
    std::erase_if(keyListeners_, [&](const KeyBinding& b) { return b.listener.get() == listener; });
}

// Bindings hold the node as a plain pointer and dereference it when events arrive, so they must be
// gone before the node is destroyed.
void EventDispatcher::removeListenersForNode(Node* node) {
    std::erase_if(touchListeners_, [&](const TouchBinding& b) { return b.node == node; });
    std::erase_if(keyListeners_, [&](const KeyBinding& b) { return b.node == node; });
}

void EventDispatcher::removeAllListeners() {
    touchListeners_.clear();
    keyListeners_.clear();
    // Tracked touches are forgotten without a cancel or end callback, unlike in cancelAllTouches.
    touches_.clear();
}

bool EventDispatcher::isLive(const Ref* listener) const {
    for (auto& b : touchListeners_)
        if (b.listener.get() == listener) return b.node->isActive();
    for (auto& b : keyListeners_)
        if (b.listener.get() == listener) return b.node->isActive();
    return false;
}

template <class Binding>
std::vector<Binding> EventDispatcher::inPriorityOrder(const std::vector<Binding>& bindings) const {
    std::vector<Binding> live;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return live;
    std::unordered_map<const Node*, int> rank;
    for (auto& b : bindings)
        rank.emplace(b.node, -1);
    int counter = 0;
    rankInDrawOrder(scene, rank, counter);
    // A rank still at -1 means the walk never met the node: it lies outside the running scene and
    // is left out.
    for (auto& b : bindings)
        if (b.node->isActive() && rank[b.node] >= 0) live.push_back(b);
    // Within one node, the listener added last is asked first, like a node drawn later.
    std::vector<size_t> order(live.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Ranks 3, 5, 5 for entries 0, 1, 2 give the order 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ra = rank[live[a].node], rb = rank[live[b].node];
        if (ra != rb) return ra > rb;
        return a > b;
    });
    std::vector<Binding> sorted;
    sorted.reserve(live.size());
    for (size_t i : order)
        sorted.push_back(live[i]);
    return sorted;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    // Blocking stops only new touches; those already claimed still get their moves and their end.
    if (touchBlocked_) return;
    // A second "down" for a finger we still track means we missed its "up": end the old one first.
    if (touches_.count(id)) finishTouch(id, touches_[id].touch.location_, true);
    ActiveTouch active;
    active.touch.id_ = id;
    active.touch.location_ = active.touch.previous_ = active.touch.start_ = location;
    Event event;
    for (auto& b : inPriorityOrder(touchListeners_)) {
        if (!b.listener->isEnabled() || !b.listener->onTouchBegan || !isLive(b.listener.get())) continue;
        bool claimed = b.listener->onTouchBegan(&active.touch, &event);
        if (claimed) active.claimers.push_back(b.listener);
        if ((claimed && b.listener->isSwallowTouches()) || event.isStopped()) break;
    }
    // A touch nobody claimed is not tracked, so its later moves and end are ignored.
    if (!active.claimers.empty()) touches_[id] = std::move(active);
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.touch.previous_ = it->second.touch.location_;
    it->second.touch.location_ = location;
    // Copies, since a callback may end this touch or clear touches_ and so destroy the entry `it`
    // points to.
    Touch touch = it->second.touch;
    auto claimers = it->second.claimers;
    Event event;
    for (auto& l : claimers) {
        if (!isLive(l.get()) || !l->onTouchMoved) continue;
        l->onTouchMoved(&touch, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    finishTouch(id, location, false);
}

void EventDispatcher::touchCancelled(int id) {
    auto it = touches_.find(id);
    if (it != touches_.end()) finishTouch(id, it->second.touch.location_, true);
}

void EventDispatcher::cancelAllTouches() {
    // Ids are gathered first because touchCancelled erases from touches_; one that a callback has
    // ended meanwhile is simply not found.
    std::vector<int> ids;
    for (auto& [id, t] : touches_)
        ids.push_back(id);
    for (int id : ids)
        touchCancelled(id);
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // Taken out of the map before any callback runs, so a callback that cancels all touches cannot
    // finish this one a second time.
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    active.touch.previous_ = active.touch.location_;
    active.touch.location_ = location;
    Event event;
    for (auto& l : active.claimers) {
        if (!isLive(l.get())) continue;
        auto& cb = cancelled && l->onTouchCancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (cb) cb(&active.touch, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::keyPressed(KeyCode key) {
    Event event;
    for (auto& b : inPriorityOrder(keyListeners_)) {
        if (!isLive(b.listener.get()) || !b.listener->onKeyPressed) continue;
        b.listener->onKeyPressed(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::keyReleased(KeyCode key) {
    Event event;
    for (auto& b : inPriorityOrder(keyListeners_)) {
        if (!isLive(b.listener.get()) || !b.listener->onKeyReleased) continue;
        b.listener->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

} // namespace engine
