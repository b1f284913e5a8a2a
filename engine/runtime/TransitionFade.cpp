/*
 * Tracks the time of a scene change and swaps the scenes once, either in advance() at half time or
 * in finish() if that comes sooner. Only finish() puts the new scene on the director's stack.
 */
#include "engine/runtime/TransitionFade.h"

#include "engine/actions/Action.h"
#include "engine/runtime/Director.h"

#include <algorithm>

namespace engine {

TransitionFade::TransitionFade(Ptr<Scene> from, Ptr<Scene> to, float duration, Color3B color)
    : from_(std::move(from)), to_(std::move(to)), duration_(std::max(duration, 0.0f)), color_(color) {}

bool TransitionFade::advance(Director& director, float dt) {
    elapsed_ += dt;
    if (!swapped_ && elapsed_ + kTimeEpsilon >= duration_ / 2) swap(director);
    return elapsed_ + kTimeEpsilon >= duration_;
}

void TransitionFade::swap(Director& director) {
    swapped_ = true;
    // The old scene exits and is released before the new one enters.
    director.exitAndDestroy(from_);
    from_ = nullptr;
    to_->onEnter();
    to_->onEnterTransitionDidFinish();
}

void TransitionFade::finish(Director& director) {
    if (!swapped_) swap(director);
    director.stack_.push_back(to_);
}

uint8_t TransitionFade::overlayOpacity() const {
    // Avoids dividing by a zero half. With duration 1, 0.25 elapsed gives 0.5, so 128.
    if (duration_ <= 0) return 0;
    const double half = duration_ / 2;
    double f = elapsed_ < half ? elapsed_ / half : 1.0 - (elapsed_ - half) / half;
    return static_cast<uint8_t>(std::clamp(f, 0.0, 1.0) * 255.0 + 0.5);
}

} // namespace engine
