/*
 * Derives a node's visibility from the action's progress and puts the saved visibility back on the
 * final update or on stop.
 */
#include "engine/actions/Blink.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ptr<Blink> Blink::create(float duration, int blinks) {
    auto a = Ptr<Blink>::adopt(new Blink());
    a->initWithDuration(duration);
    a->blinks_ = std::max(0, blinks);
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    // Zero blinks must return here, ahead of the division by blinks_.
    if (t >= 1.0f || blinks_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    const double slice = 1.0 / blinks_;
    const double phase = std::fmod(double(t), slice);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves phase 0.1, hidden; t = 0.8 leaves 0.3, shown.
    target_->setVisible(phase > slice / 2);
}

} // namespace engine
