#pragma once
#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Named broadcast messages between parts of the game that do not know each other. Observers are called
/// in the order they were added; adding or removing observers from inside a callback is safe.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    /// Calls the callback for every post of the name; with a filter, only for posts of that object. The
    /// same observer, name and filter added again is ignored, so a re-entered screen never hears twice.
    void addObserver(const void* observer, const std::string& name, Callback callback,
                     Ref* objectFilter = nullptr);
    /// Removes the observer's registrations for the name (whatever their filter).
    void removeObserver(const void* observer, const std::string& name);
    /// Removes every registration of the observer.
    void removeAllObservers(const void* observer);
    /// Calls the observers of the name present when the post starts; ones removed meanwhile are skipped.
    void postNotification(const std::string& name, Ref* object = nullptr);
    /// Number of registrations, for tests.
    size_t getObserverCount() const { return entries_.size(); }
    /// Drops every observer (tests call it between cases).
    void reset();

private:
    struct Entry {
        const void* observer;
        std::string name;
        Callback callback;
        Ref* filter;
        bool alive = true;
    };
    void removeIf(const std::function<bool(const Entry&)>& pred);

    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace engine
