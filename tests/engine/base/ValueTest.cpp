/*
 * Checks that Value::asInt clamps doubles, 64-bit integers and decimal strings to the range of
 * int, turns NaN into 0 and drops fractions toward zero.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ValueTest, AsIntSaturatesOutsideTheRangeOfInt) {
    // 4294967396 is 2^32 + 100, so merely keeping the low 32 bits would give 100.
    const struct {
        Value v;
        int expected;
    } cases[] = {
        {Value(1e20), INT_MAX},
        {Value(-1e20), INT_MIN},
        {Value(HUGE_VAL), INT_MAX},
        {Value(std::nan("")), 0},
        {Value(2147483647.9), INT_MAX},
        {Value(-7.9), -7},
        {Value(int64_t(4294967396)), INT_MAX},
        {Value(int64_t(-4294967396)), INT_MIN},
        {Value("99999999999999999999"), INT_MAX},
        {Value("-5000000000"), INT_MIN},
        {Value("42"), 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.asInt(), c.expected) << c.v.asString();
}

} // namespace
