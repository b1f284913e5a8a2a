#pragma once
#include <optional>
#include <string_view>

/// The desktop's stand-in for the Java part's play-time limit: counts play time and says when the limit
/// is first reached.
class PlayTimeLimit {
public:
    /// Minutes from a command-line value ("30", "0.5"); nullopt for anything else or a negative number.
    static std::optional<double> parseMinutes(std::string_view text);

    /// Arms the limit and restarts the count; negative or not-a-number minutes disarm it.
    void arm(double minutes);
    bool isArmed() const { return limitSeconds_ >= 0; }
    /// Adds play time; true exactly once, on the tick that reaches the limit.
    bool tick(double seconds);

private:
    double limitSeconds_ = -1;
    double playedSeconds_ = 0;
    bool reached_ = false;
};
