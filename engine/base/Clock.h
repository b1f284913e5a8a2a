#pragma once
#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

/// Wall-clock seconds since the epoch; injectable so tests can cross midnight or a holiday.
int64_t wallTime();
/// Local broken-down time for the given epoch seconds (thread-safe).
std::tm localTime(int64_t epochSeconds);
/// Epoch seconds for a local broken-down time (normalises out-of-range fields).
int64_t makeLocalTime(std::tm t);
/// Replaces the wall clock; an empty function restores the system clock.
void setWallClock(std::function<int64_t()> clock);

} // namespace engine
