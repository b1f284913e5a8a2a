#include "engine/actions/CompositeActions.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace engine {

namespace {
size_t countNonNull(const std::vector<Ptr<ActionInterval>>& actions) {
    return size_t(std::count_if(actions.begin(), actions.end(), [](const auto& a) { return bool(a); }));
}

// Hands each action to `keep` in order, skipping null ones with a log line. The kept actions go straight
// into the container's own list, so no temporary list is left as a gap in the middle of the tree.
template <class Keep>
void forEachNonNull(const std::vector<Ptr<ActionInterval>>& actions, const char* owner, Keep keep) {
    for (const auto& a : actions) {
        if (a)
            keep(a);
        else
            log(std::string(owner) + ": skipping a null action");
    }
}

float fraction(double time, double duration) {
    return duration > 0 ? float(time / duration) : 1.0f;
}
} // namespace

// TimelineAction -----------------------------------------------------------------------------------

void TimelineAction::startWithTarget(Node* target) {
    ++generation_;
    ActionInterval::startWithTarget(target);
}

void TimelineAction::stop() {
    ++generation_;
    ActionInterval::stop();
}

bool TimelineAction::step(float dt) {
    // Stepped directly, the container reads its double-precision elapsed time instead of the float t, so
    // long repeats place their boundaries exactly.
    fromStep_ = true;
    const bool done = ActionInterval::step(dt);
    fromStep_ = false;
    return done;
}

// Inlined into each container's update. Only exactly 1 completes: an ease may pass values above 1 on the
// way (back out), and the last child must follow them rather than jump to its end.
[[gnu::always_inline]] inline double TimelineAction::timeAt(float t) const {
    if (t == 1.0f) [[unlikely]]
        return duration_;
    return timeBeforeEnd(t);
}

// Sequence -----------------------------------------------------------------------------------------

Ptr<Sequence> Sequence::createWithVector(const std::vector<Ptr<ActionInterval>>& actions) {
    auto s = Ptr<Sequence>::adopt(new Sequence());
    if (const auto n = uint32_t(countNonNull(actions)); n > 0) {
        s->children_ = ActionArenaAllocator<Child>().allocate(n);
        std::uninitialized_value_construct_n(s->children_, n);
        s->count_ = n;
    }
    double end = 0;
    Child* next = s->children_;
    forEachNonNull(actions, "Sequence", [&](const Ptr<ActionInterval>& a) {
        const double start = end;
        end += a->getDuration();
        const bool last = next + 1 == s->children_ + s->count_;
        *next++ = {a, start, last ? std::numeric_limits<double>::infinity() : end};
    });
    s->initWithDuration(float(end));
    return s;
}

Sequence::~Sequence() {
    if (!children_) return;
    std::destroy_n(children_, count_);
    ActionArenaAllocator<Child>().deallocate(children_, count_);
}

void Sequence::startWithTarget(Node* target) {
    if (currentStarted_ && current_ < count_) children_[current_].action->stop();
    current_ = 0;
    currentStarted_ = false;
    TimelineAction::startWithTarget(target);
}

void Sequence::stop() {
    if (currentStarted_ && current_ < count_) {
        currentStarted_ = false;
        children_[current_].action->stop();
    }
    TimelineAction::stop();
}

bool Sequence::carryOn(double time, bool completing) {
    const Child& child = children_[current_];
    const bool last = current_ + 1 == count_;
    const bool done = last ? completing : time + kTimeEpsilon >= child.endUnlessLast;
    if (done) return false;
    stepChild(child, time);
    return true;
}

[[gnu::always_inline]] inline void Sequence::stepChild(const Child& child, double time) {
    // A zero-length child waits, untouched, until the time reaches it.
    ActionInterval* a = child.action;
    if (a->getDuration() > 0) a->update(fraction(time - child.start, a->getDuration()));
}

void Sequence::update(float t) {
    updateHere(t, steppedDirectly());
}

[[gnu::always_inline]] inline void Sequence::updateHere(float t, bool fromStep) {
    // Nearly every step only carries the running child on, which needs none of the bookkeeping of
    // passChildren (kept out of line, so this path saves no registers for it). Whenever this test says
    // the child goes on, carryOn would say so too; a started child is always one of the children.
    if (t != 1.0f && currentStarted_) [[likely]] {
        const double time = timeBeforeEnd(t, fromStep);
        const Child& child = children_[current_];
        if (!(time + kTimeEpsilon >= child.endUnlessLast)) [[likely]] {
            stepChild(child, time);
            return;
        }
    }
    passChildren(timeAt(t), t == 1.0f);
}

[[gnu::noinline]] void Sequence::passChildren(double time, bool completing) {
    const unsigned gen = generation();
    while (current_ < count_) {
        ActionInterval* a = children_[current_].action;
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (carryOn(time, completing)) return;
        a->update(1.0f);
        if (!stillRunning(gen)) return;
        currentStarted_ = false;
        ++current_;
        a->stop();
    }
}

// Spawn --------------------------------------------------------------------------------------------

Ptr<Spawn> Spawn::createWithVector(const std::vector<Ptr<ActionInterval>>& actions) {
    auto s = Ptr<Spawn>::adopt(new Spawn());
    s->actions_.reserve(countNonNull(actions));
    forEachNonNull(actions, "Spawn", [&](const Ptr<ActionInterval>& a) { s->actions_.push_back(a); });
    float longest = 0;
    for (const auto& a : s->actions_)
        longest = std::max(longest, a->getDuration());
    s->states_.assign(s->actions_.size(), ChildState::Idle);
    s->initWithDuration(longest);
    return s;
}

void Spawn::startWithTarget(Node* target) {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (states_[i] == ChildState::Running) actions_[i]->stop();
    states_.assign(actions_.size(), ChildState::Idle);
    TimelineAction::startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (states_[i] == ChildState::Running) {
            states_[i] = ChildState::Finished;
            actions_[i]->stop();
        }
    TimelineAction::stop();
}

void Spawn::update(float t) {
    advance(timeAt(t), t == 1.0f);
}

void Spawn::advance(double time, bool completing) {
    const unsigned gen = generation();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == ChildState::Finished) continue;
        ActionInterval* a = actions_[i];
        if (states_[i] == ChildState::Idle) {
            a->startWithTarget(target_);
            states_[i] = ChildState::Running;
        }
        const float d = a->getDuration();
        // The longest children finish with the spawn itself, so an ease's overshoot reaches them.
        const bool done = completing || (d < duration_ && time + kTimeEpsilon >= d);
        if (!done) {
            if (d > 0) a->update(fraction(time, d));
            if (!stillRunning(gen)) return;
            continue;
        }
        a->update(1.0f);
        if (!stillRunning(gen)) return;
        states_[i] = ChildState::Finished;
        a->stop();
    }
}

// Repeat -------------------------------------------------------------------------------------------

Ptr<Repeat> Repeat::create(Lent<ActionInterval> action, unsigned times) {
    if (!action) {
        log("Repeat: null action");
        return nullptr;
    }
    auto r = Ptr<Repeat>::adopt(new Repeat());
    r->inner_ = Ptr<ActionInterval>::share(action);
    r->times_ = times;
    r->initWithDuration(float(double(action->getDuration()) * times));
    return r;
}

void Repeat::startWithTarget(Node* target) {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    finished_ = 0;
    TimelineAction::startWithTarget(target);
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    TimelineAction::stop();
}

void Repeat::update(float t) {
    advance(timeAt(t), t == 1.0f);
}

void Repeat::advance(double time, bool completing) {
    const unsigned gen = generation();
    const double d = inner_->getDuration();
    while (finished_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        const bool last = finished_ + 1 == times_;
        const bool done = last ? completing : time + kTimeEpsilon >= (finished_ + 1) * d;
        if (!done) {
            if (d > 0) inner_->update(fraction(time - finished_ * d, d));
            return;
        }
        inner_->update(1.0f);
        if (!stillRunning(gen)) return;
        innerStarted_ = false;
        ++finished_;
        inner_->stop();
    }
}

// RepeatForever ------------------------------------------------------------------------------------

Ptr<RepeatForever> RepeatForever::create(Lent<ActionInterval> action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    auto r = Ptr<RepeatForever>::adopt(new RepeatForever());
    r->inner_ = Ptr<ActionInterval>::share(action);
    r->bodyIsSequence_ = dynamic_cast<Sequence*>(action.get()) != nullptr;
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    time_ = 0;
    ++generation_;
    Action::startWithTarget(target);
}

void RepeatForever::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ++generation_;
    Action::stop();
}

bool RepeatForever::step(float dt) {
    const double d = inner_->getDuration();
    time_ += dt;
    // Nearly every step stays inside the body's length, which needs none of the bookkeeping of passEnds
    // (kept out of line with the update that follows it, so this path keeps nothing on the stack).
    if (innerStarted_ && time_ + kTimeEpsilon < d) [[likely]] {
        const float t = fraction(time_, d);
        if (bodyIsSequence_)
            // Called as a parent, never from the sequence's own step: its elapsed time is not its clock.
            static_cast<Sequence*>(inner_.get())->updateHere(t, false);
        else
            inner_->update(t);
    } else
        stepPastEnds(d);
    return false;
}

[[gnu::noinline]] void RepeatForever::stepPastEnds(double d) {
    if (passEnds(d)) inner_->update(fraction(time_, d));
}

bool RepeatForever::passEnds(double d) {
    const unsigned gen = generation_;
    for (;;) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        if (time_ + kTimeEpsilon < d) return true;
        inner_->update(1.0f);
        if (gen != generation_ || !target_) return false;
        innerStarted_ = false;
        inner_->stop();
        if (d <= kTimeEpsilon) {
            // A body with no length runs once per step instead of looping without end.
            time_ = 0;
            return false;
        }
        // Keep the remainder (it may be a hair below zero when the end was met within the tolerance), so
        // the next round starts exactly where this one ended.
        time_ -= d;
    }
}

} // namespace engine
