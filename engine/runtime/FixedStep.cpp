#include "engine/runtime/FixedStep.h"

namespace engine {

int FixedStep::advance(double elapsedSeconds) {
    accumulated_ += elapsedSeconds;
    int due = 0;
    while (accumulated_ >= kStep && due < kMaxCatchUpSteps) {
        accumulated_ -= kStep;
        ++due;
    }
    // Catching up a long stall step by step would only make the next frame later still.
    if (due == kMaxCatchUpSteps) accumulated_ = 0;
    return due;
}

double FixedStep::untilNextStep() const {
    return accumulated_ >= kStep ? 0.0 : kStep - accumulated_;
}

} // namespace engine
