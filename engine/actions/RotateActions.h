#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// Turns the target to an angle in degrees along the shorter way round.
class RotateTo : public ActionInterval {
public:
    /// A turn of `duration` seconds to `degrees` (positive is clockwise).
    static Ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo() = default;
    float start_ = 0, end_ = 0, delta_ = 0;
};

/// Turns the target by an angle in degrees; like MoveBy it adds only the change since the last step.
class RotateBy : public ActionInterval {
public:
    /// A turn of `duration` seconds by `degrees` (positive is clockwise).
    static Ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy() = default;
    float delta_ = 0;
    float previousT_ = 0;
};

} // namespace engine
