#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// Moves a ProgressTimer's percentage from a start value to an end value (other targets are left alone).
class ProgressFromTo : public ActionInterval {
public:
    /// Over `duration` seconds from `fromPercentage` to `toPercentage` (0..100).
    static Ptr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;

protected:
    ProgressFromTo() = default;
    float from_ = 0, to_ = 100;
};

/// Moves a ProgressTimer's percentage to a value from where it is; a bar already full starts from 0, so
/// a repeated fill runs again instead of standing still.
class ProgressTo : public ProgressFromTo {
public:
    /// Over `duration` seconds to `percentage` (0..100).
    static Ptr<ProgressTo> create(float duration, float percentage);
    void startWithTarget(Node* target) override;

private:
    ProgressTo() = default;
};

} // namespace engine
