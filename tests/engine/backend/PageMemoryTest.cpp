// Memory for the engine's own allocators: aligned as asked, usable, given back, and offered the system's
// large pages when asked.
#include "engine/backend/PageMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace engine;

namespace {

constexpr std::size_t kTwoMiB = std::size_t(2) << 20;

// The value of `field` in /proc/self/smaps for the mapping that holds `address`; empty when none does.
std::string smapsField(const void* address, const std::string& field) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        const std::string first = line.substr(0, line.find(' '));
        if (const auto dash = first.find('-'); dash != std::string::npos && first.back() != ':') {
            const auto start = std::stoull(first.substr(0, dash), nullptr, 16);
            const auto end = std::stoull(first.substr(dash + 1), nullptr, 16);
            inside = start <= at && at < end;
        } else if (inside && first == field + ":") {
            return line.substr(first.size());
        }
    }
    return {};
}

std::string largePageMode() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text;
}

TEST(PageMemoryTest, SpansAreAlignedUsableAndGivenBack) {
    for (const auto& [bytes, alignment] : {std::pair{std::size_t(256) << 10, std::size_t(4096)},
                                           std::pair{kTwoMiB, kTwoMiB}, std::pair{kTwoMiB * 2, kTwoMiB}}) {
        void* p = reservePages(bytes, alignment, alignment == kTwoMiB);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u) << bytes;
        auto* bytesAt = static_cast<unsigned char*>(p);
        EXPECT_EQ(bytesAt[0], 0u);
        EXPECT_EQ(bytesAt[bytes - 1], 0u);
        std::memset(p, 0x5a, bytes);
        EXPECT_EQ(bytesAt[bytes / 2], 0x5a);
        releasePages(p, bytes);
    }
}

#ifdef __linux__
TEST(PageMemoryTest, ALargeSpanIsOfferedLargePages) {
    if (largePageMode().find("[never]") != std::string::npos || largePageMode().empty())
        GTEST_SKIP() << "this system offers no large pages";
    void* large = reservePages(kTwoMiB, kTwoMiB, true);
    void* plain = reservePages(kTwoMiB, kTwoMiB, false);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(plain, nullptr);
    // The kernel marks the large one as eligible; the plain one only when it uses large pages everywhere.
    EXPECT_NE(smapsField(large, "THPeligible").find('1'), std::string::npos);
    if (largePageMode().find("[madvise]") != std::string::npos) {
        EXPECT_NE(smapsField(plain, "THPeligible").find('0'), std::string::npos);
    }
    releasePages(large, kTwoMiB);
    releasePages(plain, kTwoMiB);
    EXPECT_EQ(smapsField(large, "Size"), "") << "still mapped after it was given back";
}
#endif

} // namespace
