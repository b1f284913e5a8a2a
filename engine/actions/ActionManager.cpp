#include "engine/actions/ActionManager.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    removeAll();
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &elements_[it->second];
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        byTarget_[target] = elements_.size();
        e = &elements_.emplace_back(Element{target, {}});
    }
    e->actions.push_back(Ptr<Action>::share(action));
    // Starting may add actions to other targets (and move the elements): e is not used after this.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getTarget());
    if (!e) {
        // A finished action no longer knows its target; search all.
        for (Element& x : elements_) {
            for (auto& a : x.actions)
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
    // Detached from the target before anything is stopped: the node may be about to be destroyed, and
    // stopping or releasing an action may reach back into this manager (and move its elements). The
    // emptied element is dropped when compacting; a running update skips it.
    ActionList<Ptr<Action>> actions = std::move(e->actions);
    e->actions.clear();
    e->target = nullptr;
    byTarget_.erase(target);
    needsCompact_ = true;
    for (auto& a : actions)
        if (a) retire(a);
    if (!updating_) compact();
}

void ActionManager::removeAll() {
    std::vector<Node*> targets;
    for (const Element& e : elements_)
        if (e.target) targets.push_back(e.target);
    for (Node* t : targets)
        removeAllActionsFromTarget(t);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return bool(a); }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    const Element* e = find(target);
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
    // An action's step may add elements and so move them all; every access goes through the index.
    const size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* target = elements_[i].target;
        if (!target || !target->isActive()) continue;
        const size_t n = elements_[i].actions.size();
        for (size_t j = 0; j < n && elements_[i].target; ++j) {
            // No retain per step: removal during the update parks the action in retired_ instead.
            Action* a = elements_[i].actions[j].get();
            if (!a) continue;
            a->step(dt);
            Element& e = elements_[i];
            if (e.target && j < e.actions.size() && e.actions[j].get() == a && a->isDone())
                retire(e.actions[j]);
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
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& e = elements_[i];
        auto& acts = e.actions;
        acts.erase(std::remove_if(acts.begin(), acts.end(), [](auto& a) { return !a; }), acts.end());
        if (!e.target || acts.empty()) {
            if (e.target) byTarget_.erase(e.target);
            continue;
        }
        if (w != i) {
            elements_[w] = std::move(e);
            byTarget_[elements_[w].target] = w;
        }
        ++w;
    }
    elements_.resize(w);
}

} // namespace engine
