#include "engine/actions/DelayTime.h"

namespace engine {

Ptr<DelayTime> DelayTime::create(float duration) {
    Ptr<DelayTime> a(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

} // namespace engine
