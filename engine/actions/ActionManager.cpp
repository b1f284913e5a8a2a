#include "engine/actions/ActionManager.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    removeAll();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element{target, {}};
        byTarget_[target] = e;
        order_.push_back(e);
    }
    Ptr<Action> keep(action);
    e->actions.push_back(keep);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getTarget());
    if (!e) {
        // A finished action no longer knows its target; search all.
        for (Element* x : order_) {
            for (auto& a : x->actions)
                if (a.get() == action) retire(a);
        }
        if (!updating_) compact();
        return;
    }
    for (auto& a : e->actions)
        if (a.get() == action) {
            retire(a);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            retire(a);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            retire(a);
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a) retire(a);
    // The element may be referenced by a running update loop; detach it from the target right away
    // (the node may be about to be destroyed) and free it when compacting.
    byTarget_.erase(target);
    e->target = nullptr;
    needsCompact_ = true;
    if (!updating_) compact();
}

void ActionManager::removeAll() {
    std::vector<Node*> targets;
    for (Element* e : order_)
        if (e->target) targets.push_back(e->target);
    for (Node* t : targets)
        removeAllActionsFromTarget(t);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                             [tag](auto& a) { return a && a->getTag() == tag; }));
}

void ActionManager::retire(Ptr<Action>& slot) {
    Ptr<Action> hold = std::move(slot);
    slot = nullptr;
    needsCompact_ = true;
    hold->stop();
    // An action may be removed from inside its own step (a call that stops its node's actions): it must
    // outlive that step, so it is released only when the update is over.
    if (updating_) retired_.push_back(std::move(hold));
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements added during this update wait for the next step: iterate over the current count only.
    size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        Element* e = order_[i];
        if (!e->target || !e->target->isActive()) continue;
        size_t n = e->actions.size();
        for (size_t j = 0; j < n && e->target; ++j) {
            // No retain per step: removal during the update parks the action in retired_ instead.
            Action* a = e->actions[j].get();
            if (!a) continue;
            a->step(dt);
            if (e->target && j < e->actions.size() && e->actions[j].get() == a && a->isDone())
                retire(e->actions[j]);
        }
    }
    updating_ = false;
    compact();
    std::vector<Ptr<Action>> done;
    done.swap(retired_); // destructors may reach back into the manager
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t w = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        Element* e = order_[i];
        auto& acts = e->actions;
        acts.erase(std::remove_if(acts.begin(), acts.end(), [](auto& a) { return !a; }), acts.end());
        if (!e->target || acts.empty()) {
            if (e->target) byTarget_.erase(e->target);
            delete e;
            continue;
        }
        order_[w++] = e;
    }
    order_.resize(w);
}

} // namespace engine
