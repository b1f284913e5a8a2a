#pragma once
#include <cstddef>

/// Storage for nodes. Nodes of one size share chunks of their own, each slot exactly that size: the
/// sprites of a scene built in one go lie one after another, 256 bytes apart, where the system's heap
/// put them 384 apart (a header and the padding of their 64-byte alignment). Stepping and drawing ten
/// thousand sprites then walk a third fewer pages and no gaps. A freed slot is reused lowest first by
/// the next node of its size; a chunk goes back to the system once its last node is freed, unless it
/// is the last with room for its size. Main thread only, like every Ref.
namespace engine::nodeHeap {

/// Alignment of every slot: a node keeps what moving and drawing it read in one cache line of its own.
inline constexpr std::size_t kAlignment = 64;
/// `bytes` of storage aligned to kAlignment.
void* allocate(std::size_t bytes);
/// Frees what allocate(bytes) returned; `bytes` must be the size asked for.
void deallocate(void* p, std::size_t bytes) noexcept;
/// Chunks currently held from the system (for tests and memory checks).
std::size_t chunksHeld();
/// False in sanitizer builds, where every node is its own allocation so use after free is still caught.
bool pooled();

} // namespace engine::nodeHeap
