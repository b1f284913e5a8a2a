#pragma once
#include "engine/actions/ActionArena.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <limits>
#include <new>

namespace engine {

class Node;

/// Something that changes a node over time. The action manager steps it with the frame's dt until done.
class Action : public Ref {
public:
    /// Actions live in the action arena, next to the rest of their tree.
    static void* operator new(std::size_t bytes) { return actionArena::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { actionArena::deallocate(p, bytes); }
    /// An action that needs more alignment than the arena gives is allocated on its own.
    static void* operator new(std::size_t bytes, std::align_val_t align) {
        return ::operator new(bytes, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        // Unsized: clang provides the sized form only with -fsized-deallocation.
        ::operator delete(p, align);
    }

    /// Binds the action to its target and captures the start state.
    virtual void startWithTarget(Node* target);
    /// Called once when the action finishes or is stopped.
    virtual void stop();
    /// True once the action has nothing left to do.
    virtual bool isDone() const = 0;
    /// Advances by dt seconds; true when the action is then done (what isDone() answers after the step).
    /// One call instead of two for the manager, which asks after every step.
    virtual bool step(float dt) = 0;
    /// Applies progress t in [0, 1] (interval actions).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

private:
    int tag_ = -1; // first, so it fills the space after the reference count

protected:
    Node* target_ = nullptr;
};

/// An action with a known duration (possibly 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    /// Before the first step: the interval's clock has not started.
    static constexpr double kNotStarted = -std::numeric_limits<double>::infinity();
    // The interval's clock, kept here ahead of the duration: the 8-byte time then follows the base
    // directly and a subclass's first 4-byte field fills the space after the duration. A move is 48
    // bytes instead of 56, and ten thousand moving trees read that much less each step.
    double elapsed_ = kNotStarted;
    float duration_ = 0;
};

/// An action that maps elapsed time onto update(t). Completes on the step where its accumulated time
/// reaches its duration; the overshoot is kept in getElapsed() so containers can carry it over.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const final;
    bool step(float dt) override;
    /// Seconds stepped since the action started (0 before its first step).
    double getElapsed() const { return elapsed_ == kNotStarted ? 0.0 : elapsed_; }
    /// Time past the duration after completion; containers start the next action with it.
    double getOverflow() const;

protected:
    bool initWithDuration(float d);
};

/// An action of zero duration that does its work once, on its first step.
class ActionInstant : public ActionInterval {
public:
    ActionInstant() { setDuration(0); }
};

/// Tolerance that absorbs the rounding of summing 1/60 steps, so a 1 s action ends on step 60.
inline constexpr double kTimeEpsilon = 1e-5;

} // namespace engine
