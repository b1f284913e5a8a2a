#include "engine/actions/ActionArena.h"

#include "engine/backend/PageMemory.h"
#include "engine/base/Sanitizers.h"

#include <bit>
#include <cstdint>
#include <new>

namespace engine::actionArena {

namespace {

// A block is aligned to its own size, so the header of any piece is found by masking its address.
constexpr std::size_t kBlockBytes = 4096;
// Blocks are carved from regions of their own, so the trees of a scene built in one go lie one after
// another instead of between the nodes and strings allocated while building them: stepping them then
// reads two steady streams of memory, not a patchwork of both, which the hardware fetches ahead far
// better. A region's blocks are touched only once they are handed out.
//
// A scene with a few hundred actions fits the first region, of ordinary pages. One that needs more is a
// large scene, and its further regions are 2 MB spans of large pages: stepping ten thousand trees in
// ordinary pages walks hundreds of page-table entries beside the nodes' own, more than the processor
// keeps translated, and that cost a sprite more than everything else the larger scene adds.
constexpr std::size_t kFirstRegionBlocks = 64;
constexpr std::size_t kLargeRegionBlocks = 512;
constexpr std::size_t kWords = kLargeRegionBlocks / 64;
// Pieces sit at multiples of 8 bytes rather than 16: a 40-byte fade or delay and a 72-byte repeat then
// pack without gaps.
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
    std::size_t blocks = 0;
    // One bit a block, set while it is free (none past `blocks`). The lowest free block is taken first, so
    // blocks are reused in address order and trees built after a scene was torn down are laid out
    // ascending again.
    std::uint64_t freeBlocks[kWords] = {};
    Region* previous = nullptr;
    Region* next = nullptr;

    std::size_t bytes() const { return blocks * kBlockBytes; }
    bool hasRoom() const {
        for (const std::uint64_t word : freeBlocks)
            if (word) return true;
        return false;
    }
    bool allFree() const {
        for (std::size_t w = 0; w < kWords; ++w)
            if (freeBlocks[w] != wordWhenFree(w)) return false;
        return true;
    }
    std::uint64_t wordWhenFree(std::size_t w) const { return w * 64 < blocks ? ~std::uint64_t(0) : 0; }
};
static_assert(kFirstRegionBlocks % 64 == 0 && kLargeRegionBlocks % 64 == 0, "whole words of bits");

// Plain pointers and counts only, with nothing to destroy at exit: an action released by another
// static's destructor still finds the arena intact.
Region* firstRegion = nullptr;
std::size_t regionCount = 0;
Block* current = nullptr;
std::size_t blocksInUse = 0;

// Under the sanitizers every piece is its own allocation, so they keep seeing each use after free.
constexpr bool kPooled = !kAddressSanitized;

std::size_t rounded(std::size_t bytes) {
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

Block* blockOf(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
}

Region* regionWithRoom() {
    Region* last = nullptr;
    for (Region* r = firstRegion; r; r = r->next) {
        if (r->hasRoom()) return r;
        last = r;
    }
    auto* r = new Region();
    const bool large = firstRegion != nullptr;
    r->blocks = large ? kLargeRegionBlocks : kFirstRegionBlocks;
    // Large pages are found only at their own alignment.
    r->memory = static_cast<char*>(reservePages(r->bytes(), large ? r->bytes() : kBlockBytes, large));
    if (!r->memory) {
        delete r;
        throw std::bad_alloc();
    }
    for (std::size_t w = 0; w < kWords; ++w)
        r->freeBlocks[w] = r->wordWhenFree(w);
    // Appended, so regions are tried in the order they were made.
    r->previous = last;
    (last ? last->next : firstRegion) = r;
    ++regionCount;
    return r;
}

Block* takeBlock() {
    Region* r = regionWithRoom();
    std::size_t w = 0;
    while (!r->freeBlocks[w])
        ++w;
    const int bit = std::countr_zero(r->freeBlocks[w]);
    r->freeBlocks[w] &= ~(std::uint64_t(1) << bit);
    ++blocksInUse;
    const std::size_t index = w * 64 + std::size_t(bit);
    return new (r->memory + index * kBlockBytes) Block{r, std::uint32_t(kHeader), 0};
}

void giveBack(Block* b) {
    Region* r = b->region;
    --blocksInUse;
    const auto index = std::size_t(reinterpret_cast<char*>(b) - r->memory) / kBlockBytes;
    r->freeBlocks[index / 64] |= std::uint64_t(1) << (index % 64);
    if (!r->allFree()) return;
    // The region's last block: the whole region goes back to the system.
    (r->previous ? r->previous->next : firstRegion) = r->next;
    if (r->next) r->next->previous = r->previous;
    --regionCount;
    releasePages(r->memory, r->bytes());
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
