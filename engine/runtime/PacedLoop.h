#pragma once

namespace engine {

/// What the desktop loop drives: the window, the game's steps and the clock. The loop's pacing decisions
/// live apart from SDL so that a test can run them against a simulated display.
class LoopHost {
public:
    virtual ~LoopHost() = default;
    /// Monotonic seconds.
    virtual double now() = 0;
    /// Returns no earlier than `deadline` (and as little after it as the system allows).
    virtual void sleepUntil(double deadline) = 0;
    /// Hands the input that arrived to the game; false ends the loop. Sets `windowChanged` when the
    /// window needs drawing again even without a new step (a resize).
    virtual bool pollEvents(bool& windowChanged) = 0;
    /// Runs the fixed steps due at `now`; returns how many ran.
    virtual int stepTo(double now) = 0;
    /// Seconds from the last stepTo() until the next step falls due.
    virtual double untilNextStep() const = 0;
    /// False while steps change nothing (the game is held in the background).
    virtual bool animating() const = 0;
    /// False once the game has ended or the step limit is reached.
    virtual bool running() = 0;
    /// Draws the current state and shows it (waiting for the display when vsync is on).
    virtual void drawAndPresent() = 0;
};

/// Presents only frames that show something new, a new step or a changed window, and never sleeps once
/// a step is due, so a present that waited for the display is followed straight by the next step.
void runPacedLoop(LoopHost& host);

} // namespace engine
