#pragma once
#include "engine/actions/Action.h"
#include "engine/scene/SpriteFrame.h"

#include <vector>

namespace engine {

/// A list of sprite frames shown one after the other, each for the same delay.
class Animation : public Ref {
public:
    /// An animation of `frames` (null entries are dropped), `delayPerUnit` seconds per frame, played
    /// `loops` times.
    static Ptr<Animation> create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit,
                                 unsigned loops = 1);
    /// Appends a frame.
    void addSpriteFrame(Lent<SpriteFrame> frame);
    const std::vector<Ptr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float d) { delayPerUnit_ = d; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    /// When set, the sprite gets back the frame it showed before the animation once it ends or is stopped.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    /// Length of one full play: frames x delay x loops.
    float getDuration() const;

private:
    Animation() = default;
    std::vector<Ptr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

/// Plays an Animation on a Sprite target (other targets are left alone, with a log line).
class Animate : public ActionInterval {
public:
    /// Plays `animation`; null when it is null.
    static Ptr<Animate> create(Lent<Animation> animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    Animate() = default;
    Ptr<Animation> animation_;
    Ptr<SpriteFrame> originalFrame_;
    long shown_ = -1;
};

} // namespace engine
