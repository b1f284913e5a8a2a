#pragma once
#include <cstddef>

namespace engine {

/// Memory straight from the system for allocators that carve it up themselves: `bytes` aligned to
/// `alignment` (both powers of two and whole pages), committed only as its pages are first touched;
/// nullptr when the system has none. With `largePages` the system is asked to back it with its large
/// pages (2 MB on x86-64 Linux) where it offers them, so walking it needs one address translation where
/// ordinary pages need 512; where it does not, the pages are ordinary and nothing else changes.
void* reservePages(std::size_t bytes, std::size_t alignment, bool largePages);
/// Gives back what reservePages(bytes, ...) returned.
void releasePages(void* memory, std::size_t bytes) noexcept;

} // namespace engine
