#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// Hides and shows the target a number of times over the duration (each blink: hidden for the first half,
/// shown for the second), then gives it back the visibility it had when the action started, also when
/// stopped early.
class Blink : public ActionInterval {
public:
    /// `blinks` blinks spread evenly over `duration` seconds.
    static Ptr<Blink> create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Blink() = default;
    int blinks_ = 0;
    bool originalVisible_ = true;
};

} // namespace engine
