#include "engine/backend/PageMemory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace engine {

void* reservePages(std::size_t bytes, std::size_t alignment, bool largePages) {
    // A mapping is page-aligned; a larger alignment is found inside one that much longer, and the
    // unaligned ends are unmapped again so nothing outside the span stays reserved.
    static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t slack = alignment > page ? alignment : 0;
    void* mapped = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + alignment - 1) & ~std::uintptr_t(alignment - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + bytes + slack; end > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only a hint: a kernel without large pages refuses it and the span keeps ordinary ones.
    if (largePages) madvise(memory, bytes, MADV_HUGEPAGE);
#else
    (void)largePages;
#endif
    return memory;
}

void releasePages(void* memory, std::size_t bytes) noexcept {
    if (memory) munmap(memory, bytes);
}

} // namespace engine
