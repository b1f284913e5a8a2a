/*
 * Turns a limit in minutes into seconds and adds up step lengths until it is reached; arm() starts
 * a new count.
 */
#include "platform/PlayTimeLimit.h"

#include <charconv>
#include <cmath>

std::optional<double> PlayTimeLimit::parseMinutes(std::string_view text) {
    double minutes = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, minutes);
    // The whole text must be used up, so "30m" is refused.
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(minutes) || minutes < 0)
        return std::nullopt;
    return minutes;
}

void PlayTimeLimit::arm(double minutes) {
    // NaN needs its own test because NaN < 0 is false.
    limitSeconds_ = (std::isnan(minutes) || minutes < 0) ? -1 : minutes * 60;
    playedSeconds_ = 0;
    reached_ = false;
}

bool PlayTimeLimit::tick(double seconds) {
    if (!isArmed() || reached_) return false;
    playedSeconds_ += seconds;
    reached_ = playedSeconds_ >= limitSeconds_;
    return reached_;
}
