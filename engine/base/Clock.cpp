/*
 * Reads the time from an installed clock, else the system's, and converts between epoch seconds
 * and local calendar fields.
 */
#include "engine/base/Clock.h"

namespace engine {

namespace {
std::function<int64_t()> gClock;
}

int64_t wallTime() {
    return gClock ? gClock() : static_cast<int64_t>(std::time(nullptr));
}

std::tm localTime(int64_t epochSeconds) {
    std::tm out{};
    auto t = static_cast<std::time_t>(epochSeconds);
    localtime_r(&t, &out);
    return out;
}

int64_t makeLocalTime(std::tm t) {
    // Makes mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

void setWallClock(std::function<int64_t()> clock) {
    gClock = std::move(clock);
}

} // namespace engine
