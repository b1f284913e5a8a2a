#pragma once
#include <climits>
#include <cstdint>

/// A stored counter's new value: sums are taken in 64 bits and kept inside int, so a damaged store
/// holding INT_MAX (or a long life of play) never overflows a counter.
inline int clampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
