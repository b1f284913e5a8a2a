// One fixed step of the play scene in its heavy state, without drawing; and the whole CPU side of a
// frame (step, visit, batch) with a backend that discards the quads.
#include "BenchGame.h"
#include "ShapeCounters.h"

#include "engine/runtime/Director.h"
#include "play/GameScene.h"

#include <benchmark/benchmark.h>

namespace {

// The state is rebuilt every this many steps, so every window measures the same stretch of the run.
constexpr int kWindow = 120;

template <bool Draw> void frameLoop(benchmark::State& state) {
    std::string why;
    if (!bench::bootGame(bench::Target::Null, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    if (!bench::startHeavyRun()) {
        state.SkipWithError("the play scene could not be built");
        return;
    }
    bench::reportShape(state);
    engine::Director* d = engine::Director::getInstance();
    int inWindow = 0;
    for (auto _ : state) {
        if (inWindow == kWindow) {
            state.PauseTiming();
            bench::startHeavyRun();
            inWindow = 0;
            state.ResumeTiming();
        }
        d->step(1.0f / 60);
        if constexpr (Draw) d->drawAndPresent();
        ++inWindow;
    }
}

void BM_FrameStep(benchmark::State& state) {
    frameLoop<false>(state);
}

void BM_CpuFrame(benchmark::State& state) {
    frameLoop<true>(state);
}

} // namespace

BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CpuFrame)->Unit(benchmark::kMicrosecond);
