// The desktop loop against a simulated display: a clock that only moves when the loop draws, presents,
// sleeps or steps, and a present that (with vsync) returns at the display's next refresh.
#include "engine/runtime/PacedLoop.h"
#include "engine/runtime/FixedStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace engine;

struct Display {
    double refreshHz;
    bool vsync;
    double drawMs;
};

class SimulatedDisplay final : public LoopHost {
public:
    explicit SimulatedDisplay(Display d) : d_(d) {}

    double now() override { return t_; }
    void sleepUntil(double deadline) override {
        EXPECT_GE(deadline, t_ - 1e-9) << "asked to sleep into the past";
        // A precise sleep still wakes a little late, by a varying amount.
        if (deadline > t_) t_ = deadline + 0.00002 + 0.00008 * noise();
        ++sleeps_;
    }
    bool pollEvents(bool& windowChanged) override {
        t_ += 0.00005;
        windowChanged = false;
        return true;
    }
    int stepTo(double now) override {
        const int due = clock_.advance(now - last_);
        last_ = now;
        t_ += 0.0001 * due;
        stepsSincePresent_ += due;
        steps_ += uint64_t(due);
        return due;
    }
    double untilNextStep() const override { return clock_.untilNextStep(); }
    bool animating() const override { return true; }
    bool running() override { return t_ < kSeconds; }
    void drawAndPresent() override {
        // Draw costs wander by a few tenths of a millisecond from frame to frame, as real ones do.
        t_ += (d_.drawMs + 0.3 * (noise() - 0.5)) / 1000.0;
        const double period = 1.0 / d_.refreshHz;
        if (d_.vsync) t_ = std::ceil(t_ / period) * period + 0.00001;
        frames_.push_back(stepsSincePresent_);
        stepsSincePresent_ = 0;
    }

    static constexpr double kSeconds = 10.0;
    // Steps shown by each present, in order.
    std::vector<int> frames_;
    uint64_t steps_ = 0;
    uint64_t sleeps_ = 0;

private:
    double noise() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return double(state_ >> 11) / double(1ull << 53);
    }
    Display d_;
    FixedStep clock_;
    double t_ = 0, last_ = 0;
    int stepsSincePresent_ = 0;
    uint64_t state_ = 12345;
};

// How often a frame of this cost can be shown at most: every refresh it fits into, with vsync.
double reachableFramesPerSecond(const Display& d) {
    if (!d.vsync) return 1000.0 / d.drawMs;
    const double period = 1000.0 / d.refreshHz;
    return d.refreshHz / std::ceil((d.drawMs + 0.5) / period);
}

TEST(PacedLoop, OneNewStepPerShownFrameWithoutDuplicates) {
    for (double hz : {60.0, 144.0})
        for (bool vsync : {true, false})
            for (double draw = 1; draw <= 15; draw += 1) {
                const Display d{hz, vsync, draw};
                SimulatedDisplay display(d);
                runPacedLoop(display);
                SCOPED_TRACE(testing::Message()
                             << hz << " Hz, vsync " << vsync << ", draw " << draw << " ms");
                const double seconds = SimulatedDisplay::kSeconds;
                const double stepsPerSecond = double(display.steps_) / seconds;
                const double framesPerSecond = double(display.frames_.size()) / seconds;
                EXPECT_NEAR(stepsPerSecond, 60.0, 0.5);
                int duplicates = 0, offBeat = 0;
                for (size_t i = 1; i < display.frames_.size(); ++i) {
                    if (display.frames_[i] == 0) ++duplicates;
                    if (display.frames_[i] != 1) ++offBeat;
                }
                EXPECT_EQ(duplicates, 0);
                EXPECT_LE(framesPerSecond, stepsPerSecond + 1);
                if (reachableFramesPerSecond(d) >= 60.0) {
                    // Every step gets its own frame: no 1-2-1-2 beat, at most a rare slip.
                    EXPECT_GE(framesPerSecond, 59.0);
                    EXPECT_LE(offBeat, int(display.frames_.size() / 100));
                } else {
                    // A frame too slow for the rate shows as many steps as fell due, and as many frames as
                    // fit.
                    EXPECT_GE(framesPerSecond, reachableFramesPerSecond(d) - 1.0);
                }
            }
}

} // namespace
