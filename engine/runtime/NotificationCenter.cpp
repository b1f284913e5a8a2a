#include "engine/runtime/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Callback callback,
                                     Ref* objectFilter) {
    for (const auto& e : entries_)
        if (e->observer == observer && e->name == name && e->filter == objectFilter) return;
    entries_.push_back(std::make_shared<Entry>(Entry{observer, name, std::move(callback), objectFilter}));
}

void NotificationCenter::removeIf(const std::function<bool(const Entry&)>& pred) {
    // A post in progress holds its own list of entries; marking them dead is what makes it skip them.
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
        if (!pred(*e)) return false;
        e->alive = false;
        return true;
    });
    entries_.erase(it, entries_.end());
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    removeIf([&](const Entry& e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    removeIf([&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Snapshot first: callbacks may add or remove observers, which would invalidate a live iteration.
    // The shared pointers also keep a callback alive while it runs, even if it removes itself.
    std::vector<std::shared_ptr<Entry>> targets;
    for (const auto& e : entries_)
        if (e->name == name && (e->filter == nullptr || e->filter == object)) targets.push_back(e);
    for (const auto& e : targets)
        if (e->alive && e->callback) e->callback(object);
}

void NotificationCenter::reset() {
    removeIf([](const Entry&) { return true; });
}

} // namespace engine
