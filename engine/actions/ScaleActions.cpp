/*
 * Moves a node's x and y scale linearly from what they are when the action starts. The multiplying
 * variant only works out its end values at that moment and inherits update(), so it too writes
 * absolute scales.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

Ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto a = Ptr<ScaleTo>::adopt(new ScaleTo());
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

Ptr<ScaleBy> ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

Ptr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto a = Ptr<ScaleBy>::adopt(new ScaleBy());
    a->initWithDuration(duration);
    a->factorX_ = scaleX;
    a->factorY_ = scaleY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale the base call has just read: 2 with factor 1.5 ends at 3. Run again,
    // it multiplies anew, from 3 to 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

} // namespace engine
