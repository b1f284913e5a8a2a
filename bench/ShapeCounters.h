#pragma once
// The counters every benchmark of the heavy state reports: the frame's shape and what is in play.
#include "BenchGame.h"

#include <benchmark/benchmark.h>

namespace bench {

/// Adds the current frame's quads and draw calls and the heavy run's contents to the benchmark's counters.
inline void reportShape(benchmark::State& state) {
    size_t quads = 0, batches = 0;
    frameShape(quads, batches);
    state.counters["quads"] = double(quads);
    state.counters["batches"] = double(batches);
    if (const GameScene* play = heavyPlay()) {
        const HeavyContents c = heavyContents(*play);
        state.counters["meteors"] = double(c.meteors);
        state.counters["trails"] = double(c.trailPuffs);
        state.counters["blocks"] = double(c.blocks);
        state.counters["spirits"] = double(c.spirits);
    }
}

} // namespace bench
