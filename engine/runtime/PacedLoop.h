#pragma once

namespace engine {

/// What the desktop loop drives: the window, the game and the clock. The loop's pacing decisions live
/// apart from SDL so a test can run them against a simulated display.
class LoopHost {
public:
    virtual ~LoopHost() = default;
    /// Monotonic seconds.
    virtual double now() = 0;
    /// Returns no earlier than `deadline` (and as little after it as the system allows).
    virtual void sleepUntil(double deadline) = 0;
    /// Handles the input that arrived; false ends the loop. Sets `windowChanged` when the window needs
    /// drawing again even without a new step (a resize, an exposure).
    virtual bool pollEvents(bool& windowChanged) = 0;
    /// Runs one fixed step; false when it changed nothing (the game is paused in the background).
    virtual bool step() = 0;
    /// False once the game has ended or the step limit is reached.
    virtual bool running() = 0;
    /// Draws the current state and shows it (waiting for the display when vsync is on).
    virtual void drawAndPresent() = 0;
};

/// Runs fixed 60 Hz steps and presents only frames that show something new: never a frame without a new
/// step or a changed window, and never a sleep once a step is due, so a present that waited for the
/// display is followed straight by the next step.
void runPacedLoop(LoopHost& host);

} // namespace engine
