#pragma once
#include "engine/actions/Action.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

/// The actions an action manager runs on one target, in the order they were run; a slot may be emptied
/// and is dropped later. The first action is held in place, so a target running one action (most do)
/// needs no list of its own: stepping it reads the manager's entry and goes straight to the tree.
class ActionSlots {
public:
    ActionSlots() : one_() {}
    ActionSlots(ActionSlots&& o) noexcept { takeFrom(o); }
    // Taken over in place rather than destroyed and built anew, which the language does not allow for a
    // member that shares its padding (the manager's entry keeps a field in this one's).
    ActionSlots& operator=(ActionSlots&& o) noexcept {
        if (this != &o) {
            release();
            takeFrom(o);
        }
        return *this;
    }
    ActionSlots(const ActionSlots&) = delete;
    ActionSlots& operator=(const ActionSlots&) = delete;
    ~ActionSlots() { release(); }

    /// Number of slots, emptied ones included.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Ptr<Action>& operator[](std::size_t i) { return spilled() ? many_[i] : one_; }
    /// The action when there is exactly one slot, held in place; null otherwise or when it was emptied.
    Action* onlyInPlace() const { return size_ == 1 && roomShift_ == 0 ? one_.get() : nullptr; }
    Ptr<Action>* begin() { return data(); }
    Ptr<Action>* end() { return data() + size_; }
    const Ptr<Action>* begin() const { return data(); }
    const Ptr<Action>* end() const { return data() + size_; }

    /// Appends an action; the slots may move.
    void push_back(Ptr<Action> action) {
        if (!spilled() && size_ == 0) {
            one_ = std::move(action);
            size_ = 1;
            return;
        }
        if (size_ == room()) grow();
        new (many_ + size_) Ptr<Action>(std::move(action));
        ++size_;
    }
    /// Drops the emptied slots, keeping the others in order.
    void dropEmpty() {
        if (!spilled()) {
            if (!one_) size_ = 0;
            return;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i)
            if (many_[i]) {
                if (kept != i) many_[kept] = std::move(many_[i]);
                ++kept;
            }
        std::destroy(many_ + kept, many_ + size_);
        size_ = std::uint32_t(kept);
    }
    /// Releases every action.
    void clear() {
        release();
        becomeEmpty();
    }

private:
    using Allocator = ActionArenaAllocator<Ptr<Action>>;

    std::uint32_t room() const { return std::uint32_t(1) << roomShift_; }
    bool spilled() const { return roomShift_ > 0; }
    Ptr<Action>* data() { return spilled() ? many_ : &one_; }
    const Ptr<Action>* data() const { return spilled() ? many_ : &one_; }

    // Moves the slots to a list of twice the room, in the arena beside the trees.
    void grow() {
        const std::uint8_t shift = roomShift_ + 1;
        Ptr<Action>* list = Allocator().allocate(std::size_t(1) << shift);
        std::uninitialized_move(begin(), end(), list);
        release();
        many_ = list;
        roomShift_ = shift;
    }
    // Destroys the slots and frees a list; leaves the storage unset.
    void release() {
        if (spilled()) {
            std::destroy(many_, many_ + size_);
            Allocator().deallocate(many_, room());
        } else {
            one_.~Ptr();
        }
    }
    // Moves o's slots into this object's unset storage and leaves o empty.
    void takeFrom(ActionSlots& o) noexcept {
        size_ = o.size_;
        roomShift_ = o.roomShift_;
        if (o.spilled())
            many_ = o.many_;
        else
            new (&one_) Ptr<Action>(std::move(o.one_));
        o.becomeEmpty();
    }
    // After release() or a move: no slots, the one held in place and empty.
    void becomeEmpty() {
        new (&one_) Ptr<Action>();
        size_ = 0;
        roomShift_ = 0;
    }

    union {
        Ptr<Action> one_;   // while the room is one slot
        Ptr<Action>* many_; // beyond that
    };
    std::uint32_t size_ = 0;
    // The room is a power of two, kept as its exponent: the byte left over after these fields is where
    // the manager keeps whether the target is active, so its entry is 24 bytes instead of 32.
    std::uint8_t roomShift_ = 0;
};

} // namespace engine
