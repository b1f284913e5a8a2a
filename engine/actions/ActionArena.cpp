#include "engine/actions/ActionArena.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine::actionArena {

namespace {

// A block is aligned to its own size, so the header of any piece is found by masking its address.
constexpr std::size_t kBlockBytes = 4096;
// Blocks are carved from regions of their own, so the trees of a scene built in one go lie one after
// another instead of between the nodes and strings allocated while building them: stepping them then
// reads two steady streams of memory, not a patchwork of both, which the hardware fetches ahead far
// better. A region's blocks are touched only once they are handed out.
constexpr std::size_t kBlocksPerRegion = 64;
// Pieces sit at multiples of 8 bytes rather than 16: a tree of 56-byte moves then packs without gaps.
constexpr std::size_t kAlign = kAlignment;
// Larger pieces (rare: long frame lists) come from the system directly.
constexpr std::size_t kLargest = 512;

struct Region;

struct Block {
    Region* region;
    std::uint32_t used; ///< bytes handed out, header included
    std::uint32_t live; ///< pieces not yet freed
};
constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

struct Region {
    char* memory = nullptr;
    // One bit a block, set while it is free. The lowest free block is taken first, so blocks are reused
    // in address order and trees built after a scene was torn down are laid out ascending again.
    std::uint64_t freeBlocks = ~std::uint64_t(0);
    Region* previous = nullptr;
    Region* next = nullptr;
};
static_assert(kBlocksPerRegion == 64, "one bit a block");

// Plain pointers and counts only, with nothing to destroy at exit: an action released by another
// static's destructor still finds the arena intact.
Region* firstRegion = nullptr;
std::size_t regionCount = 0;
Block* current = nullptr;
std::size_t blocksInUse = 0;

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

Region* regionWithRoom() {
    Region* last = nullptr;
    for (Region* r = firstRegion; r; r = r->next) {
        if (r->freeBlocks) return r;
        last = r;
    }
    auto* r = new Region();
    r->memory = static_cast<char*>(std::aligned_alloc(kBlockBytes, kBlocksPerRegion * kBlockBytes));
    if (!r->memory) {
        delete r;
        throw std::bad_alloc();
    }
    // Appended, so regions are tried in the order they were made.
    r->previous = last;
    (last ? last->next : firstRegion) = r;
    ++regionCount;
    return r;
}

Block* takeBlock() {
    Region* r = regionWithRoom();
    const int index = std::countr_zero(r->freeBlocks);
    r->freeBlocks &= ~(std::uint64_t(1) << index);
    ++blocksInUse;
    return new (r->memory + std::size_t(index) * kBlockBytes) Block{r, std::uint32_t(kHeader), 0};
}

void giveBack(Block* b) {
    Region* r = b->region;
    --blocksInUse;
    const auto index = std::size_t(reinterpret_cast<char*>(b) - r->memory) / kBlockBytes;
    r->freeBlocks |= std::uint64_t(1) << index;
    if (r->freeBlocks != ~std::uint64_t(0)) return;
    // The region's last block: the whole region goes back to the system.
    (r->previous ? r->previous->next : firstRegion) = r->next;
    if (r->next) r->next->previous = r->previous;
    --regionCount;
    std::free(r->memory);
    delete r;
}

} // namespace

void* allocate(std::size_t bytes) {
    if (!kPooled || bytes > kLargest) return ::operator new(bytes);
    const std::size_t size = rounded(bytes == 0 ? 1 : bytes);
    if (!current || current->used + size > kBlockBytes) {
        // The full block stays until its last piece is freed; an empty one goes at once.
        if (current && current->live == 0) giveBack(current);
        current = takeBlock();
    }
    void* p = reinterpret_cast<char*>(current) + current->used;
    current->used += std::uint32_t(size);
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
        b->used = std::uint32_t(kHeader); // empty again: start over at its beginning
    else
        giveBack(b);
}

std::size_t blocksHeld() {
    return blocksInUse;
}

std::size_t regionsHeld() {
    return regionCount;
}

bool pooled() {
    return kPooled;
}

} // namespace engine::actionArena
