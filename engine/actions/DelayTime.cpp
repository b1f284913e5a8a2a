/*
 * Builds a timed action that adds no behaviour beyond its duration.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

Ptr<DelayTime> DelayTime::create(float duration) {
    auto a = Ptr<DelayTime>::adopt(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

} // namespace engine
