#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Per-step updates and keyed timers. Order is deterministic: node updates in the order they were
/// scheduled, then timers in the order they were first scheduled. Callbacks may schedule and unschedule
/// anything, themselves included.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    /// Global time scale applied to actions and timers (1 = real time).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    /// Repeating keyed timer; an existing key keeps its state and only takes the new interval.
    void schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    /// Drops every timer and the update of the target.
    void unscheduleAll(Node* target);
    void unscheduleEverything();

    /// Runs node updates, then due timers, with dt times the time scale.
    void update(float dt);

private:
    struct Timer {
        Node* target;
        std::string key;
        Callback cb;
        float interval;
        unsigned repeat;
        float delay;
        double elapsed = 0;
        unsigned timesExecuted = 0;
        bool useDelay = false;
        bool alive = true;
    };
    struct Update {
        Node* target;
        bool alive = true;
    };
    Timer* findTimer(const std::string& key, const Node* target) const;
    void compact();

    std::vector<Update> updates_;
    // Each timer has one owner, this list; a timer stays put while the list grows during a step.
    std::vector<std::unique_ptr<Timer>> timers_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool dirty_ = false;
};

} // namespace engine
