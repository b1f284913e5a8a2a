#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    Ptr<MoveTo> a(new MoveTo());
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

Ptr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    Ptr<MoveBy> a(new MoveBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previousT_ = 0;
}

void MoveBy::update(float t) {
    if (!target_) return;
    target_->setPosition(target_->getPosition() + delta_ * (t - previousT_));
    previousT_ = t;
}

} // namespace engine
