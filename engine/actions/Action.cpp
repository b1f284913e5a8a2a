/*
 * Turns frame time into progress up to 1: startWithTarget resets the clock, then each step adds
 * dt, hands the progress to update and reports whether the duration is reached.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}
void Action::stop() {
    target_ = nullptr;
}
void Action::update(float) {}

bool ActionInterval::initWithDuration(float d) {
    setDuration(std::max(0.0f, d));
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = kNotStarted;
}

bool ActionInterval::isDone() const {
    return elapsed_ != kNotStarted && elapsed_ + kTimeEpsilon >= duration_;
}

bool ActionInterval::step(float dt) {
    // Adding to negative infinity would leave it unchanged, so the first step assigns dt.
    if (elapsed_ == kNotStarted)
        elapsed_ = dt;
    else
        elapsed_ += dt;
    float t = duration_ <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed_ / duration_));
    // With a duration of 1 and 0.999995 elapsed, t becomes exactly 1, so the step that finishes
    // the action also applies its full end state.
    if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0f;
    update(t);
    return isDone();
}

double ActionInterval::getOverflow() const {
    return std::max(0.0, getElapsed() - duration_);
}

} // namespace engine
