#pragma once
#include "engine/runtime/FixedStep.h"

#include <cstdint>
#include <vector>

namespace engine {

class Application;
struct PlatformEvent;
struct RunHooks;

/// Background and foreground come in pairs: focus loss, minimising and a hidden page all report
/// "background", and only the first of a run of them reaches the application.
class Lifecycle {
public:
    explicit Lifecycle(Application& app) : app_(app) {}
    /// Tells the application it enters the background, unless it is there already.
    void background();
    /// Tells the application it is back in the foreground, unless it never left.
    void foreground();
    bool inBackground() const { return inBackground_; }

private:
    Application& app_;
    bool inBackground_ = false;
};

/// What every windowed run does per displayed frame, whoever paces the frames (the desktop loop or the
/// browser's animation frames): hands platform input to the game and turns elapsed wall time into fixed
/// 60 Hz steps, catching up a bounded number of steps after a stall instead of spiralling.
class FrameLoop {
public:
    static constexpr double kStep = FixedStep::kStep;

    /// `now` is the monotonic time in seconds the first frame is measured from.
    FrameLoop(Application& app, const RunHooks& hooks, double now);
    /// Passes the events to the game; false when one of them asks the run to end.
    bool dispatch(const std::vector<PlatformEvent>& events);
    /// Runs the steps that are due at `now`; returns how many ran.
    int stepTo(double now);
    /// Seconds until the next step falls due.
    double untilNextStep() const { return clock_.untilNextStep(); }
    /// Steps run since the start.
    uint64_t steps() const { return steps_; }
    Lifecycle& lifecycle() { return lifecycle_; }

private:
    const RunHooks& hooks_;
    Lifecycle lifecycle_;
    double last_;
    FixedStep clock_;
    uint64_t steps_ = 0;
};

} // namespace engine
