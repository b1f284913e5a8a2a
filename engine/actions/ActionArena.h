#pragma once
#include <cstddef>
#include <vector>

namespace engine {

/// Storage for actions and their child lists. An action tree is built in one go (its leaves, then the
/// containers around them, then the manager's entry), so handing out consecutive pieces of one block lays
/// the tree out together: stepping it walks a few neighbouring cache lines instead of one allocation each.
/// Blocks come from larger regions that hold nothing else, so trees built one after another lie one after
/// another too. An emptied block is reused; a region goes back to the system once every block in it is
/// empty. Main thread only, like every Ref.
namespace actionArena {

/// Alignment of what allocate() returns: enough for pointers and doubles, which is all actions hold.
inline constexpr std::size_t kAlignment = 8;
/// `bytes` of storage aligned to kAlignment; from the current block when small enough.
void* allocate(std::size_t bytes);
/// Frees what allocate(bytes) returned; `bytes` must be the size asked for.
void deallocate(void* p, std::size_t bytes) noexcept;
/// Blocks currently holding pieces, or being filled (for tests and memory checks).
std::size_t blocksHeld();
/// Regions currently held from the system (for tests and memory checks).
std::size_t regionsHeld();
/// False in sanitizer builds, where every piece is its own allocation so use after free is still caught.
bool pooled();

} // namespace actionArena

/// Allocator for the containers inside actions, so their lists sit in the same block as the actions.
template <class T> struct ActionArenaAllocator {
    using value_type = T;
    ActionArenaAllocator() = default;
    template <class U> ActionArenaAllocator(const ActionArenaAllocator<U>&) noexcept {}
    static_assert(alignof(T) <= actionArena::kAlignment);
    T* allocate(std::size_t n) { return static_cast<T*>(actionArena::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { actionArena::deallocate(p, n * sizeof(T)); }
    template <class U> bool operator==(const ActionArenaAllocator<U>&) const noexcept { return true; }
};

/// A list kept beside the actions it belongs to.
template <class T> using ActionList = std::vector<T, ActionArenaAllocator<T>>;

} // namespace engine
