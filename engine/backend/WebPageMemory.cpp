#include "engine/backend/PageMemory.h"

#include <cstdlib>

namespace engine {

// The browser's memory is one growing array with no pages to ask for: the allocator's span is enough.
void* reservePages(std::size_t bytes, std::size_t alignment, bool) {
    return std::aligned_alloc(alignment, bytes);
}

void releasePages(void* memory, std::size_t) noexcept {
    std::free(memory);
}

} // namespace engine
