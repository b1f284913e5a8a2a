#pragma once

namespace engine {

/// The simulation's fixed 60 Hz clock: real time goes in, whole steps come out. Every loop that drives
/// the game (a desktop window, a browser's animation frames) counts its steps here.
class FixedStep {
public:
    /// Length of one step in seconds.
    static constexpr double kStep = 1.0 / 60.0;
    /// After a stall at most this many steps are caught up at once; the rest of the stall is dropped.
    static constexpr int kMaxCatchUpSteps = 8;

    /// Adds elapsed real time and returns how many steps are due now (0 to kMaxCatchUpSteps).
    int advance(double elapsedSeconds);
    /// Real time still to pass before the next step is due.
    double untilNextStep() const;

private:
    double accumulated_ = 0;
};

} // namespace engine
