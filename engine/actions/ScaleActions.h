#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// Scales the target to given x and y factors, from its scale when the action starts.
class ScaleTo : public ActionInterval {
public:
    /// Uniform scale to `scale` over `duration` seconds.
    static Ptr<ScaleTo> create(float duration, float scale);
    /// Scale to `scaleX` and `scaleY` over `duration` seconds.
    static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

/// Multiplies the target's scale by given factors over the duration.
class ScaleBy : public ScaleTo {
public:
    /// Uniform factor `scale` over `duration` seconds.
    static Ptr<ScaleBy> create(float duration, float scale);
    /// Factors `scaleX` and `scaleY` over `duration` seconds.
    static Ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    ScaleBy() = default;
    float factorX_ = 1, factorY_ = 1;
};

} // namespace engine
