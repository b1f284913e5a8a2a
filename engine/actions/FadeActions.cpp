/*
 * Interpolates a node's opacity linearly from the value read at start to a fixed end value; the in
 * and out variants differ from the general fade just in presetting that end.
 */
#include "engine/actions/FadeActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    auto a = Ptr<FadeTo>::adopt(new FadeTo());
    a->initWithDuration(duration);
    a->end_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Eases may push t slightly outside [0, 1]; the opacity must stay a valid byte.
    const float v = float(start_) + (float(end_) - float(start_)) * t;
    // Fading from 255 to 0, t = 1.2 gives -51, which the cast alone would wrap to 205.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

Ptr<FadeIn> FadeIn::create(float duration) {
    auto a = Ptr<FadeIn>::adopt(new FadeIn());
    a->initWithDuration(duration);
    a->end_ = 255;
    return a;
}

Ptr<FadeOut> FadeOut::create(float duration) {
    auto a = Ptr<FadeOut>::adopt(new FadeOut());
    a->initWithDuration(duration);
    a->end_ = 0;
    return a;
}

} // namespace engine
