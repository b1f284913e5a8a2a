/*
 * Moves a progress bar's percentage linearly; both actions share one update() and differ in when
 * the start value is fixed, at creation or when the action starts on its target.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/scene/ProgressTimer.h"

namespace engine {

Ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto a = Ptr<ProgressFromTo>::adopt(new ProgressFromTo());
    a->initWithDuration(duration);
    a->from_ = fromPercentage;
    a->to_ = toPercentage;
    return a;
}

void ProgressFromTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

Ptr<ProgressTo> ProgressTo::create(float duration, float percentage) {
    auto a = Ptr<ProgressTo>::adopt(new ProgressTo());
    a->initWithDuration(duration);
    a->to_ = percentage;
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) {
        from_ = bar->getPercentage();
        // This holds for a lower goal too: a full bar sent to 30 climbs from 0 to 30 instead of
        // sinking from 100.
        if (from_ >= 100.0f) from_ = 0;
    }
}

} // namespace engine
