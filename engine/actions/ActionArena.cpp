#include "engine/actions/ActionArena.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine::actionArena {

namespace {

// A block is aligned to its own size, so the header of any piece is found by masking its address.
constexpr std::size_t kBlockBytes = 4096;
// Pieces sit at multiples of 8 bytes rather than 16: a tree of 56-byte moves then packs without gaps.
constexpr std::size_t kAlign = kAlignment;
// Larger pieces (rare: long frame lists) come from the system directly.
constexpr std::size_t kLargest = 512;

struct Block {
    std::size_t used; ///< bytes handed out, header included
    std::size_t live; ///< pieces not yet freed
};
constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

Block* current = nullptr;
std::size_t held = 0;

// Under the sanitizers every piece is its own allocation, so they keep seeing each use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

std::size_t rounded(std::size_t bytes) {
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

Block* blockOf(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
}

void release(Block* b) {
    std::free(b);
    --held;
}

Block* freshBlock() {
    void* memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (!memory) throw std::bad_alloc();
    ++held;
    return new (memory) Block{kHeader, 0};
}

} // namespace

void* allocate(std::size_t bytes) {
    if (!kPooled || bytes > kLargest) return ::operator new(bytes);
    const std::size_t size = rounded(bytes == 0 ? 1 : bytes);
    if (!current || current->used + size > kBlockBytes) {
        // The full block stays until its last piece is freed; an empty one goes at once.
        if (current && current->live == 0) release(current);
        current = freshBlock();
    }
    void* p = reinterpret_cast<char*>(current) + current->used;
    current->used += size;
    ++current->live;
    return p;
}

void deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kPooled || bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    Block* b = blockOf(p);
    if (--b->live > 0) return;
    if (b == current)
        b->used = kHeader; // empty again: start over at its beginning
    else
        release(b);
}

std::size_t blocksHeld() {
    return held;
}

bool pooled() {
    return kPooled;
}

} // namespace engine::actionArena
