#include "engine/actions/ActionManager.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    removeAll();
}

size_t ActionManager::indexOf(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? kNone : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    size_t i = indexOf(target);
    if (i == kNone) {
        i = elements_.size();
        byTarget_[target] = i;
        elements_.push_back(Element{target, {}, target->isActive()});
    }
    elements_[i].actions.push_back(Ptr<Action>::share(action));
    // Starting may add actions to other targets (and move the elements): nothing of them is used after this.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    const size_t i = indexOf(action->getTarget());
    if (i == kNone) {
        // A finished action no longer knows its target; search all.
        for (size_t x = 0; x < elements_.size(); ++x)
            for (auto& a : elements_[x].actions)
                if (a.get() == action) retire(x, a);
    } else {
        for (auto& a : elements_[i].actions)
            if (a.get() == action) {
                retire(i, a);
                break;
            }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    const size_t i = indexOf(target);
    if (i == kNone) return;
    for (auto& a : elements_[i].actions)
        if (a && a->getTag() == tag) {
            retire(i, a);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    const size_t i = indexOf(target);
    if (i == kNone) return;
    for (auto& a : elements_[i].actions)
        if (a && a->getTag() == tag) retire(i, a);
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    const size_t i = indexOf(target);
    if (i == kNone) return;
    // Detached from the target before anything is stopped: the node may be about to be destroyed, and
    // stopping or releasing an action may reach back into this manager (and move its elements). A running
    // update skips the hole.
    ActionSlots actions = std::move(elements_[i].actions);
    detach(elements_[i]);
    for (auto& a : actions)
        if (a) retire(kNone, a);
    if (!updating_) compact();
}

void ActionManager::removeAll() {
    std::vector<Node*> targets;
    for (const Element& e : elements_)
        if (e.target) targets.push_back(e.target);
    for (Node* t : targets)
        removeAllActionsFromTarget(t);
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const size_t i = indexOf(target);
    if (i == kNone) return nullptr;
    for (auto& a : elements_[i].actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const size_t i = indexOf(target);
    if (i == kNone) return 0;
    const auto& actions = elements_[i].actions;
    return static_cast<size_t>(
        std::count_if(actions.begin(), actions.end(), [](auto& a) { return bool(a); }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    const size_t i = indexOf(target);
    if (i == kNone) return 0;
    const auto& actions = elements_[i].actions;
    return static_cast<size_t>(
        std::count_if(actions.begin(), actions.end(), [tag](auto& a) { return a && a->getTag() == tag; }));
}

void ActionManager::targetActivityChanged(const Node* target) {
    if (const size_t i = indexOf(target); i != kNone) elements_[i].active = target->isActive();
}

void ActionManager::retire(size_t element, Ptr<Action>& slot) {
    Ptr<Action> hold = std::move(slot);
    slot = nullptr;
    if (element != kNone) withEmptySlots_.push_back(element);
    hold->stop();
    // An action may be removed from inside its own step (a call that stops its node's actions): it must
    // outlive that step, so it is released only when the update is over.
    if (updating_) retired_.push_back(std::move(hold));
}

void ActionManager::detach(Element& e) {
    byTarget_.erase(e.target);
    e.target = nullptr;
    e.active = false;
    e.actions.clear();
    ++holes_;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements added during this update wait for the next step: iterate over the current count only.
    // An action's step may add elements and so move them all; every access after one goes through the
    // index.
    const size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        const Element& e = elements_[i];
        // A hole is never active.
        if (!e.active) continue;
        // Most targets run one action, held in the entry: one test of the count and the room finds them.
        Action* a = e.actions.onlyInPlace();
        if (!a) [[unlikely]] {
            stepActionsOf(i, dt);
            continue;
        }
        // Stepped straight from the entry, with nothing to carry over. No retain per step: removal during the
        // update parks the action in retired_ instead.
        if (a->step(dt)) [[unlikely]]
            retireIfStillIn(i, 0, a);
    }
    updating_ = false;
    compact();
    std::vector<Ptr<Action>> done;
    done.swap(retired_); // destructors may reach back into the manager
}

[[gnu::noinline]] void ActionManager::stepActionsOf(size_t i, float dt) {
    const size_t n = elements_[i].actions.size();
    for (size_t j = 0; j < n && elements_[i].target; ++j) {
        Action* a = elements_[i].actions[j].get();
        // Asked after the step: the action is alive even if its step removed it (it waits in retired_).
        if (a && a->step(dt)) retireIfStillIn(i, j, a);
    }
}

void ActionManager::retireIfStillIn(size_t i, size_t j, Action* a) {
    // The step may have removed the action, or moved or emptied its target's slots.
    Element& e = elements_[i];
    if (e.target && j < e.actions.size() && e.actions[j].get() == a) retire(i, e.actions[j]);
}

void ActionManager::compact() {
    for (const size_t i : withEmptySlots_) {
        Element& e = elements_[i];
        e.actions.dropEmpty();
        // A target whose last action ended starts over at the end of the order when it runs another.
        if (e.target && e.actions.empty()) detach(e);
    }
    withEmptySlots_.clear();
    // Holes are squeezed out once they are half the array, so a removal costs a constant share of a pass.
    if (holes_ == 0 || holes_ * 2 < elements_.size()) return;
    size_t w = 0;
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (!elements_[i].target) continue;
        if (w != i) {
            elements_[w] = std::move(elements_[i]);
            byTarget_[elements_[w].target] = w;
        }
        ++w;
    }
    elements_.resize(w);
    holes_ = 0;
}

} // namespace engine
