#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves the target in a straight line to a position, from wherever it is when the action starts. Each
/// step applies the change of its own path since the last one, so it composes with other moves running at
/// the same time; alone, it ends exactly at its target.
class MoveTo : public ActionInterval {
public:
    /// A move of `duration` seconds to `position` (parent space).
    static Ptr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo() = default;
    Vec2 start_, end_;
    Vec2 previous_; ///< the point of the path at the last step
};

/// Moves the target by an offset. Each step adds only the change since the last one, so it composes with
/// other moves running at the same time.
class MoveBy : public ActionInterval {
public:
    /// A move of `duration` seconds by `delta`.
    static Ptr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy() = default;
    Vec2 delta_;
    float previousT_ = 0;
};

} // namespace engine
