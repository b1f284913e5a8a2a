#include "engine/runtime/PacedLoop.h"

#include "engine/runtime/FixedStep.h"

namespace engine {

void runPacedLoop(LoopHost& host) {
    FixedStep clock;
    double last = host.now();
    while (host.running()) {
        bool windowChanged = false;
        if (!host.pollEvents(windowChanged)) return;
        const double now = host.now();
        const int due = clock.advance(now - last);
        last = now;
        bool changed = windowChanged;
        for (int i = 0; i < due && host.running(); ++i)
            changed = host.step() || changed;
        if (!host.running()) return;
        if (changed) {
            host.drawAndPresent();
        } else if (due == 0) {
            // Nothing new to show: wait for the next step rather than draw the same picture again. The
            // wait is computed here, after drawing and presenting, never from a time taken before them.
            host.sleepUntil(now + clock.untilNextStep());
        }
    }
}

} // namespace engine
