/*
 * Plays a list of sprite frames over time. The animation holds the frames, delay and loop count;
 * the action maps its progress onto one of frames times loops units and shows that unit's frame.
 * Starting saves the sprite's current frame, and stopping puts it back if the animation asks for
 * that.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Sprite* asSprite(Node* n) {
    return dynamic_cast<Sprite*>(n);
}
} // namespace

Ptr<Animation> Animation::create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit,
                                 unsigned loops) {
    auto a = Ptr<Animation>::adopt(new Animation());
    for (const auto& f : frames)
        a->addSpriteFrame(f);
    a->delayPerUnit_ = std::max(0.0f, delayPerUnit);
    a->loops_ = loops;
    return a;
}

void Animation::addSpriteFrame(Lent<SpriteFrame> frame) {
    if (frame)
        frames_.push_back(Ptr<SpriteFrame>::share(frame));
    else
        log("Animation: skipping a null frame");
}

float Animation::getDuration() const {
    return float(double(frames_.size()) * delayPerUnit_ * loops_);
}

Ptr<Animate> Animate::create(Lent<Animation> animation) {
    if (!animation) {
        log("Animate: null animation");
        return nullptr;
    }
    auto a = Ptr<Animate>::adopt(new Animate());
    a->animation_ = Ptr<Animation>::share(animation);
    // The duration is taken once, while update() reads the frame list at each step: frames added
    // later share the same time.
    a->initWithDuration(animation->getDuration());
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no unit, so the first update of a rerun sets its frame again.
    shown_ = -1;
    Sprite* s = asSprite(target);
    if (target && !s) logOnce("Animate: the target is not a sprite");
    originalFrame_ = Ptr<SpriteFrame>::share(s ? s->getSpriteFrame() : nullptr);
}

void Animate::stop() {
    // Done before the base class stops, since stopping clears target_.
    if (Sprite* s = asSprite(target_); s && animation_->getRestoreOriginalFrame())
        s->setSpriteFrame(originalFrame_);
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* s = asSprite(target_);
    const auto& frames = animation_->getFrames();
    if (!s || frames.empty()) return;
    const long perLoop = long(frames.size());
    const long total = perLoop * long(std::max(1u, animation_->getLoops()));
    long unit;
    if (t >= 1.0f || animation_->getDelayPerUnit() <= 0) {
        unit = total - 1;
    } else {
        // Frame k is due once k delays have passed; the tolerance keeps a boundary reached by summed 1/60
        // steps from showing up one step late.
        const double units = double(t) * double(total) + kTimeEpsilon / animation_->getDelayPerUnit();
        // With 4 frames and 2 loops, total is 8: t = 0.55 gives about 4.4, so unit 4, frame 0 of
        // the second loop.
        unit = std::clamp(long(std::floor(units)), 0L, total - 1);
    }
    if (unit == shown_) return;
    shown_ = unit;
    s->setSpriteFrame(frames[size_t(unit % perLoop)]);
}

} // namespace engine
