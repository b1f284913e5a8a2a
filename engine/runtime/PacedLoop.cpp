#include "engine/runtime/PacedLoop.h"

namespace engine {

void runPacedLoop(LoopHost& host) {
    while (host.running()) {
        bool windowChanged = false;
        if (!host.pollEvents(windowChanged)) return;
        const double now = host.now();
        const int steps = host.stepTo(now);
        if ((steps > 0 && host.animating()) || windowChanged) {
            host.drawAndPresent();
        } else if (steps == 0) {
            // Nothing new to show: wait for the next step instead of drawing the same picture again. The
            // wait is measured from after the last present, up to the step's due time and no further.
            host.sleepUntil(now + host.untilNextStep());
        }
    }
}

} // namespace engine
