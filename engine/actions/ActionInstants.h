#pragma once
#include "engine/actions/Action.h"

#include <functional>

namespace engine {

/// Calls a function once, on its first step. The target is kept alive during the call, so the function may
/// remove the node (even drop its last owner) or stop any action, this one included.
class CallFunc : public ActionInstant {
public:
    /// A call of `func`; an empty function makes a call that does nothing.
    static Ptr<CallFunc> create(std::function<void()> func);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    CallFunc() = default;
    std::function<void()> func_;
    bool called_ = false;
};

/// Removes the target from its parent, by default with clean-up of its actions and timers.
class RemoveSelf : public ActionInstant {
public:
    /// A removal; `cleanup` also drops the target's actions and timers.
    static Ptr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;

private:
    RemoveSelf() = default;
    bool cleanup_ = true;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    /// A hide.
    static Ptr<Hide> create();
    void update(float t) override;

private:
    Hide() = default;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    /// A show.
    static Ptr<Show> create();
    void update(float t) override;

private:
    Show() = default;
};

} // namespace engine
