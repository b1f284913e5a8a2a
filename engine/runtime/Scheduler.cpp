/*
 * Runs the node updates and timers of each step from two lists that keep the order of scheduling.
 * Removal only marks an entry dead and sets dirty_; compact() then erases the dead ones, at once
 * when no step is running, otherwise at the end of update(). That delay keeps indices and timer
 * pointers valid while callbacks change the lists. Targets are held as plain pointers, so a node
 * has to be unscheduled before it is destroyed.
 */
#include "engine/runtime/Scheduler.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void Scheduler::scheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u.target == target && u.alive) return;
    // A dead entry is not revived: a node unscheduled and scheduled again within one step gets a
    // new entry at the end, so it loses its old place in the order.
    updates_.push_back({target, true});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u.target == target && u.alive) {
            u.alive = false;
            dirty_ = true;
        }
    if (!updating_) compact();
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Node* target) const {
    for (const auto& t : timers_)
        if (t->alive && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    // The callback, repeat count and delay passed for a live key are dropped, and its elapsed time
    // runs on.
    if (Timer* t = findTimer(key, target)) {
        t->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>(Timer{target, key, std::move(cb), interval, repeat, delay});
    t->useDelay = delay > 0;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Timer* t = findTimer(key, target)) {
        t->alive = false;
        dirty_ = true;
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAll(Node* target) {
    for (const auto& t : timers_)
        if (t->target == target && t->alive) {
            t->alive = false;
            dirty_ = true;
        }
    for (auto& u : updates_)
        if (u.target == target && u.alive) {
            u.alive = false;
            dirty_ = true;
        }
    if (!updating_) compact();
}

void Scheduler::unscheduleEverything() {
    for (const auto& t : timers_)
        t->alive = false;
    for (auto& u : updates_)
        u.alive = false;
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    updating_ = true;
    // Updates and timers added during this step first run on the next one.
    size_t nu = updates_.size();
    for (size_t i = 0; i < nu; ++i) {
        // A copy, because the update may schedule another node and so move the vector's elements.
        Update u = updates_[i];
        if (!u.alive || !u.target->isActive()) continue;
        // The update may remove its own node, even its last owner: keep it alive until the call returns.
        auto keep = Ptr<Node>::share(u.target);
        u.target->update(dt);
    }
    size_t nt = timers_.size();
    for (size_t i = 0; i < nt; ++i) {
        Timer* t = timers_[i].get();
        if (!t->alive || !t->target->isActive()) continue;
        // A callback may remove its own node (even its last owner); the node must outlive the call.
        auto keep = Ptr<Node>::share(t->target);
        t->elapsed += dt;
        if (t->useDelay) {
            // The first call has its own path: it waits for the delay, not the interval, and
            // counts towards the repeats. With a delay of 1 and 1.25 elapsed, the 0.25 left over
            // counts towards the first interval.
            if (t->elapsed + kTimeEpsilon < t->delay) continue;
            t->elapsed -= t->delay;
            t->useDelay = false;
            ++t->timesExecuted;
            t->cb(static_cast<float>(t->delay));
            if (t->alive && t->repeat != kRepeatForever && t->timesExecuted > t->repeat) {
                t->alive = false;
                dirty_ = true;
            }
            continue;
        }
        if (t->elapsed + kTimeEpsilon < t->interval) continue;
        // One call per step at most; the remainder carries so the rhythm does not drift.
        float fired = static_cast<float>(t->elapsed);
        // With interval 0.5 and steps of 0.2, the third step fires with 0.6 and carries 0.1.
        t->elapsed = t->interval > 0 ? t->elapsed - t->interval
                                     : 0.0; // may dip below 0 by the tolerance: exact rhythm
        ++t->timesExecuted;
        t->cb(fired);
        // repeat counts the calls after the first: 0 gives one call, 2 gives three. alive is
        // tested first since the callback may have unscheduled its own timer.
        if (t->alive && t->repeat != kRepeatForever && t->timesExecuted > t->repeat) {
            t->alive = false;
            dirty_ = true;
        }
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return !u.alive; }),
                   updates_.end());
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return !t->alive; });
}

} // namespace engine
