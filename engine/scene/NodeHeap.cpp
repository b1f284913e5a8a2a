#include "engine/scene/NodeHeap.h"

#include "engine/backend/PageMemory.h"
#include "engine/base/Sanitizers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

namespace engine::nodeHeap {

namespace {

// A chunk is aligned to its own size, so the chunk of any slot is found by masking its address.
constexpr std::size_t kChunkBytes = 256 * 1024;
// Sizes are rounded up to whole slots of the alignment, and no node is smaller than the smallest slot;
// larger nodes come from the system.
constexpr std::size_t kSmallest = 256;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSizes = kLargest / kAlignment;
// The header (a bit for each of up to 1,023 slots) fills the chunk's first three slot-aligned lines.
constexpr std::size_t kHeader = 3 * kAlignment;
constexpr std::size_t kWords = ((kChunkBytes - kHeader) / kSmallest + 63) / 64;
constexpr bool kPooled = !kAddressSanitized;

struct Chunk {
    std::uint32_t slotBytes;
    std::uint32_t live = 0;
    // One bit a slot, set while it is free (none past the last slot). The lowest free slot is taken
    // first, so slots are reused in address order and a scene built after one was torn down lies
    // ascending again, as stepping and drawing it walk it.
    std::uint64_t freeSlots[kWords] = {};
    // In its size's list of chunks with room while it has some, in address order.
    Chunk* previous = nullptr;
    Chunk* next = nullptr;

    bool full() const {
        for (const std::uint64_t word : freeSlots)
            if (word) return false;
        return true;
    }
};
static_assert(sizeof(Chunk) <= kHeader);

// Plain pointers and counts only, with nothing to destroy at exit: a node released by another static's
// destructor still finds the heap intact.
Chunk* withRoom[kSizes] = {};
std::size_t chunkCount = 0;

std::size_t sizeIndex(std::size_t bytes) {
    return (std::max(bytes, kSmallest) - 1) / kAlignment;
}

Chunk* chunkOf(void* p) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(p) & ~(kChunkBytes - 1));
}

// Chunks are tried lowest first, for the same reason as slots.
void list(Chunk* c, std::size_t size) {
    Chunk* before = nullptr;
    Chunk* after = withRoom[size];
    while (after && after < c) {
        before = after;
        after = after->next;
    }
    c->previous = before;
    c->next = after;
    (before ? before->next : withRoom[size]) = c;
    if (after) after->previous = c;
}

void unlist(Chunk* c, std::size_t size) {
    (c->previous ? c->previous->next : withRoom[size]) = c->next;
    if (c->next) c->next->previous = c->previous;
    c->previous = c->next = nullptr;
}

Chunk* newChunk(std::size_t size) {
    void* memory = reservePages(kChunkBytes, kChunkBytes, false);
    if (!memory) throw std::bad_alloc();
    ++chunkCount;
    auto* c = new (memory) Chunk{std::uint32_t((size + 1) * kAlignment)};
    const std::size_t slots = (kChunkBytes - kHeader) / c->slotBytes;
    for (std::size_t w = 0; w < kWords; ++w)
        c->freeSlots[w] = slots >= (w + 1) * 64 ? ~std::uint64_t(0)
                          : slots > w * 64      ? (std::uint64_t(1) << (slots - w * 64)) - 1
                                                : 0;
    list(c, size);
    return c;
}

} // namespace

void* allocate(std::size_t bytes) {
    if (!kPooled || bytes > kLargest) return ::operator new(bytes, std::align_val_t(kAlignment));
    const std::size_t size = sizeIndex(bytes);
    Chunk* c = withRoom[size] ? withRoom[size] : newChunk(size);
    std::size_t w = 0;
    while (!c->freeSlots[w])
        ++w;
    const int bit = std::countr_zero(c->freeSlots[w]);
    c->freeSlots[w] &= ~(std::uint64_t(1) << bit);
    ++c->live;
    if (c->full()) unlist(c, size);
    const std::size_t index = w * 64 + std::size_t(bit);
    return reinterpret_cast<char*>(c) + kHeader + index * c->slotBytes;
}

void deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kPooled || bytes > kLargest) {
        ::operator delete(p, std::align_val_t(kAlignment));
        return;
    }
    const std::size_t size = sizeIndex(bytes);
    Chunk* c = chunkOf(p);
    const bool wasFull = c->full();
    const std::size_t index =
        std::size_t(static_cast<char*>(p) - reinterpret_cast<char*>(c) - kHeader) / c->slotBytes;
    c->freeSlots[index / 64] |= std::uint64_t(1) << (index % 64);
    --c->live;
    if (wasFull) list(c, size);
    // The last chunk with room for its size stays, so a scene that frees its last node of a size and
    // makes another does not give back and take a chunk each time.
    if (c->live > 0 || (!c->previous && !c->next)) return;
    unlist(c, size);
    --chunkCount;
    releasePages(c, kChunkBytes);
}

std::size_t chunksHeld() {
    return chunkCount;
}

bool pooled() {
    return kPooled;
}

} // namespace engine::nodeHeap
