/*
 * Bends the progress fed to an inner action. The shared base forwards start, stop and update to
 * that action, passing the progress through a curve on the way, and each subclass supplies just
 * the curve and a factory. A factory yields null when initWithAction refuses the inner action, so
 * a constructed ease that reaches a caller has one to forward to.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Log.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// The customary overshoot constant: about 10 % past the end for back out.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
} // namespace

bool ActionEase::initWithAction(Lent<ActionInterval> inner) {
    if (!inner) {
        log("ease: null inner action");
        return false;
    }
    inner_ = Ptr<ActionInterval>::share(inner);
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Exact end points let containers inside recognise their start and their completion.
    if (t <= 0.0f)
        inner_->update(0.0f);
    else if (t >= 1.0f)
        inner_->update(1.0f);
    else
        inner_->update(ease(t));
}

Ptr<EaseBackIn> EaseBackIn::create(Lent<ActionInterval> inner) {
    auto e = Ptr<EaseBackIn>::adopt(new EaseBackIn());
    return e->initWithAction(inner) ? e : nullptr;
}

float EaseBackIn::ease(float t) const {
    // Negative until t passes about 0.63; t = 0.5 gives about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

Ptr<EaseBackOut> EaseBackOut::create(Lent<ActionInterval> inner) {
    auto e = Ptr<EaseBackOut>::adopt(new EaseBackOut());
    return e->initWithAction(inner) ? e : nullptr;
}

float EaseBackOut::ease(float t) const {
    const float u = t - 1;
    // The ease-in curve turned half a turn, 1 - in(1 - t), so t = 0.5 gives about 1.088.
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

Ptr<EaseBackInOut> EaseBackInOut::create(Lent<ActionInterval> inner) {
    auto e = Ptr<EaseBackInOut>::adopt(new EaseBackInOut());
    return e->initWithAction(inner) ? e : nullptr;
}

float EaseBackInOut::ease(float t) const {
    // The in-out curve uses a larger constant so each half overshoots as much as the one-sided curves.
    constexpr float s = kBackOvershoot * 1.525f;
    const float u = t * 2;
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there; t = 0.25 gives about -0.1
    // and t = 0.75 about 1.1.
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    const float v = u - 2;
    return v * v * ((s + 1) * v + s) / 2 + 1;
}

Ptr<EaseSineIn> EaseSineIn::create(Lent<ActionInterval> inner) {
    auto e = Ptr<EaseSineIn>::adopt(new EaseSineIn());
    return e->initWithAction(inner) ? e : nullptr;
}

float EaseSineIn::ease(float t) const {
    // A quarter cosine wave: t = 0.5 gives about 0.29.
    return 1 - std::cos(t * kHalfPi);
}

Ptr<EaseSineOut> EaseSineOut::create(Lent<ActionInterval> inner) {
    auto e = Ptr<EaseSineOut>::adopt(new EaseSineOut());
    return e->initWithAction(inner) ? e : nullptr;
}

float EaseSineOut::ease(float t) const {
    // A quarter sine wave: t = 0.5 gives about 0.71.
    return std::sin(t * kHalfPi);
}

} // namespace engine
