#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    auto a = Ptr<MoveTo>::adopt(new MoveTo());
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    const Vec2 onPath = start_ + (end_ - start_) * t;
    // Alone on the node the move sets the point of its path, so it lands exactly on its target. When
    // something else moved the node since the last step, only this path's own change is added, so moves
    // running at once add up instead of the last one overwriting the others.
    const Vec2 now = target_->getPosition();
    target_->setPosition(now == previous_ ? onPath : now + (onPath - previous_));
    previous_ = onPath;
}

Ptr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    auto a = Ptr<MoveBy>::adopt(new MoveBy());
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
