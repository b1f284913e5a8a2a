#pragma once
#include "engine/actions/Action.h"

#include <cstddef>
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

private:
    struct Element {
        Node* target = nullptr;
        ActionList<Ptr<Action>> actions; // beside the trees it runs
    };
    /// The target's element, or null; valid until the next element is added.
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void compact();
    /// Takes a removed action out of its slot; while stepping, it is kept alive until the step ends.
    void retire(Ptr<Action>& slot);

    // Elements by value, in the order their targets' first actions started: stepping walks one array
    // instead of chasing a pointer per target.
    std::vector<Element> elements_;
    std::unordered_map<const Node*, size_t> byTarget_;
    bool updating_ = false;
    bool needsCompact_ = false;
    std::vector<Ptr<Action>> retired_;
};

} // namespace engine
