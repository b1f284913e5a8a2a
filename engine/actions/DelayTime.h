#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// Does nothing for its duration; the gap in a sequence.
class DelayTime : public ActionInterval {
public:
    /// A pause of `duration` seconds.
    static Ptr<DelayTime> create(float duration);

private:
    DelayTime() = default;
};

} // namespace engine
