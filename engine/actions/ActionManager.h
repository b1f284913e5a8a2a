#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/ActionSlots.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Owns running actions per target and steps them in a deterministic order (targets in the order their
/// first action started, actions in the order they were run).
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    /// Steps every action of every active target.
    void update(float dt);
    /// The target started or stopped running, or was paused or resumed: stepping keeps whether it is
    /// active beside its actions, so the step does not read the node for it.
    void targetActivityChanged(const Node* target);

private:
    struct Element {
        Node* target = nullptr; ///< null once the target has left: a hole until the array is squeezed
        // Its tail padding holds `active`.
        [[no_unique_address]] ActionSlots actions;
        bool active = false; ///< the target's isActive(), kept up to date by the target
    };
    // The target's address and the slots, and nothing more.
    static_assert(sizeof(Element) == sizeof(std::uintptr_t) + sizeof(ActionSlots),
                  "the flag no longer fits the slots' padding");
    static constexpr size_t kNone = size_t(-1);
    /// Index of the target's element, or kNone.
    size_t indexOf(const Node* target) const;
    /// Takes a removed action out of its slot; while stepping, it is kept alive until the step ends.
    void retire(size_t element, Ptr<Action>& slot);
    /// Steps every action of a target that runs more than one.
    void stepActionsOf(size_t element, float dt);
    /// Retires a finished action unless its step already took it out of slot j of the element.
    void retireIfStillIn(size_t element, size_t j, Action* action);
    /// Detaches an element from its target; its slot in the array stays until the next squeeze.
    void detach(Element& e);
    /// Drops emptied slots and elements; between steps only.
    void compact();

    // Elements by value, in the order their targets' first actions started: stepping walks one array
    // instead of chasing a pointer per target.
    std::vector<Element> elements_;
    std::unordered_map<const Node*, size_t> byTarget_;
    // What compact() has to look at, so removing costs what was removed and not a pass over every target:
    // the elements that have emptied slots, and how many elements are holes.
    std::vector<size_t> withEmptySlots_;
    size_t holes_ = 0;
    bool updating_ = false;
    std::vector<Ptr<Action>> retired_;
};

} // namespace engine
