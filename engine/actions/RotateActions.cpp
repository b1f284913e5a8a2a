#include "engine/actions/RotateActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

Ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    auto a = Ptr<RotateTo>::adopt(new RotateTo());
    a->initWithDuration(duration);
    a->end_ = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // A node at 350 degrees turning to 10 goes 20 degrees forward, not 340 back.
    delta_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The last step lands on the exact requested angle rather than an equivalent one.
    target_->setRotation(t == 1.0f ? end_ : start_ + delta_ * t);
}

Ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    auto a = Ptr<RotateBy>::adopt(new RotateBy());
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previousT_ = 0;
}

void RotateBy::update(float t) {
    if (!target_) return;
    target_->setRotation(target_->getRotation() + delta_ * (t - previousT_));
    previousT_ = t;
}

} // namespace engine
