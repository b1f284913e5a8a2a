#pragma once
#include "engine/actions/Action.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Base of the containers that map their own elapsed time onto their children: every child passed over is
/// started and finished in order, zero-length ones included, and time past a child's end goes to the next,
/// so repeated containers do not drift.
class TimelineAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float dt) override;

protected:
    /// Seconds into this action that update(t) brings the children to. Each container maps t itself and
    /// calls its own advance, so updating it is one call and not two.
    double timeAt(float t) const;
    /// The same for any t but 1.
    double timeBeforeEnd(float t) const { return timeBeforeEnd(t, fromStep_); }
    /// The same, told whether this action is being stepped directly (which a parent's update never is).
    double timeBeforeEnd(float t, bool fromStep) const {
        return fromStep ? getElapsed() : double(t) * duration_;
    }
    /// Changes whenever this action is started or stopped, so a loop can tell that a child's callback
    /// stopped (or restarted) it and must not touch anything further.
    unsigned generation() const { return generation_; }
    /// True while the run identified by `generation` is still the current one.
    bool stillRunning(unsigned generation) const { return generation == generation_ && target_; }
    /// True while this action's own step runs its update (and not a parent's update).
    bool steppedDirectly() const { return fromStep_; }

private:
    unsigned generation_ = 0;
    bool fromStep_ = false;
};

/// Runs actions one after the other; its duration is the sum of theirs.
class Sequence final : public TimelineAction {
public:
    /// A sequence of the given actions (null entries are skipped with a log line).
    template <class... A> static Ptr<Sequence> create(const A&... actions) {
        return createWithVector({Ptr<ActionInterval>::share(actions)...});
    }
    /// A sequence of the actions in the vector.
    static Ptr<Sequence> createWithVector(const std::vector<Ptr<ActionInterval>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    /// Maps t onto the children; only t == 1 finishes the last of them.
    void update(float t) override;

private:
    struct Child {
        Ptr<ActionInterval> action;
        double start; ///< seconds into the sequence at which it starts
        /// Seconds into the sequence at which it ends; for the last child, which ends only with the
        /// sequence itself, infinity. A step then tells whether the running child goes on by one
        /// comparison, without first asking whether it is the last: an answer that differs from one
        /// node's tree to the next, and so is hard to predict.
        double endUnlessLast;
    };
    friend class RepeatForever;
    Sequence() = default;
    ~Sequence() override;
    /// What update does, inlined where it is called: into update, and into the step of a repeat whose
    /// body is a sequence, which then makes one call a step instead of two.
    void updateHere(float t, bool fromStep);
    /// Brings the running child to `time`, or returns false where that is its end (the caller finishes
    /// it).
    bool carryOn(double time, bool completing);
    /// Brings a running child to `time` seconds into the sequence.
    void stepChild(const Child& child, double time);
    /// Starts and finishes children until the one that runs at `time`, or to the end.
    void passChildren(double time, bool completing);
    // A bare array and its count instead of a list: 16 bytes fewer in every sequence, whose fields then
    // fit one cache line beside the flags the base leaves room for.
    bool currentStarted_ = false;
    uint32_t current_ = 0;
    uint32_t count_ = 0;
    Child* children_ = nullptr; // each child beside its end, in the arena next to the sequence
};

/// Runs actions at the same time; its duration is the longest of theirs.
class Spawn : public TimelineAction {
public:
    /// A spawn of the given actions (null entries are skipped with a log line).
    template <class... A> static Ptr<Spawn> create(const A&... actions) {
        return createWithVector({Ptr<ActionInterval>::share(actions)...});
    }
    /// A spawn of the actions in the vector.
    static Ptr<Spawn> createWithVector(const std::vector<Ptr<ActionInterval>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    /// Maps t onto the children; only t == 1 finishes the last of them.
    void update(float t) override;

private:
    enum class ChildState : uint8_t { Idle, Running, Finished };
    Spawn() = default;
    void advance(double time, bool completing);
    ActionList<Ptr<ActionInterval>> actions_;
    ActionList<ChildState> states_;
};

/// Runs an action a number of times back to back, restarting it each time.
class Repeat : public TimelineAction {
public:
    /// `action` run `times` times; null when the action is null.
    static Ptr<Repeat> create(Lent<ActionInterval> action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    /// Maps t onto the children; only t == 1 finishes the last of them.
    void update(float t) override;

private:
    Repeat() = default;
    void advance(double time, bool completing);
    Ptr<ActionInterval> inner_;
    unsigned times_ = 0;
    unsigned finished_ = 0;
    bool innerStarted_ = false;
};

/// Runs an action again and again until stopped; never done.
class RepeatForever : public Action {
public:
    /// `action` repeated until stopped; null when the action is null.
    static Ptr<RepeatForever> create(Lent<ActionInterval> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    bool step(float dt) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RepeatForever() = default;
    /// Starts the body where needed and takes it past every end the time has reached; false when this
    /// step has nothing more to do (a callback stopped it, or the body has no length).
    bool passEnds(double d);
    /// The step for a body that has not started or whose end the time reached: `d` is its length.
    void stepPastEnds(double d);
    Ptr<ActionInterval> inner_;
    double time_ = 0;
    unsigned generation_ = 0;
    bool innerStarted_ = false;
    // The body is a sequence, the commonest body: its update is then inlined into this step.
    bool bodyIsSequence_ = false;
};

} // namespace engine
