// Drawing one fixed frame of the heavy play state: our visit, batch and submit against the raw-SDL floor
// that replays the very same quads, on the window's accelerated renderer and on the software target;
// and our own CPU cost alone on the discarding backend. Every frame is timed through present: before
// it SDL has only queued the work.
#include "BenchGame.h"
#include "ShapeCounters.h"

#include "engine/backend/ImageCodec.h"
#include "engine/runtime/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "raw/RawSdlFloor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Our draw and its floor must see the very same frame, through every repetition: the frame is built
// once per backend and kept while the same backend is installed.
engine::RenderBackend* gFrameBackend = nullptr;
uint64_t gFrameRun = 0;

bool prepareFrame(benchmark::State& state, bench::Target target) {
    std::string why;
    if (!bench::bootGame(target, why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    engine::Director* d = engine::Director::getInstance();
    if (gFrameBackend != d->getRenderBackend() || gFrameRun != bench::heavyRunCount()) {
        if (!bench::startHeavyRun()) {
            state.SkipWithError("the play scene could not be built");
            return false;
        }
        gFrameBackend = d->getRenderBackend();
        gFrameRun = bench::heavyRunCount();
    }
    bench::reportShape(state);
    // One frame first, so texture uploads and driver warm-up are not in the measurement.
    engine::Director::getInstance()->drawAndPresent();
    // To look at the frame being measured: BRUMBLET_BENCH_SHOT=file.png saves the software target's.
    if (const char* shot = std::getenv("BRUMBLET_BENCH_SHOT");
        shot && *shot && target == bench::Target::Software)
        if (!engine::savePng(d->captureScreen(), shot)) std::fprintf(stderr, "cannot write %s\n", shot);
    return true;
}

// The frame drawn with every quad, and as the director draws it (off-screen quads dropped): a check that
// dropping them leaves every pixel as it was.
void reportCulling(benchmark::State& state) {
    engine::Director* d = engine::Director::getInstance();
    engine::RenderBackend& backend = *d->getRenderBackend();
    engine::RenderQueue every; // no bounds given: nothing is dropped
    if (engine::Scene* scene = d->getRunningScene()) scene->visit(every, d->getProjection(), 255);
    state.counters["quads_unculled"] = double(every.quadCount());
    backend.setTarget(nullptr);
    backend.clear(engine::Color4B(0, 0, 0, 255));
    every.flush(backend);
    const engine::Image before = backend.readPixels();
    const engine::Image after = d->captureScreen();
    state.counters["culled_same_picture"] = !before.empty() && before.rgba == after.rgba ? 1 : 0;
}

void BM_Draw(benchmark::State& state, bench::Target target) {
    if (!prepareFrame(state, target)) return;
    if (target == bench::Target::Software) reportCulling(state);
    engine::Director* d = engine::Director::getInstance();
    for (auto _ : state)
        d->drawAndPresent();
}

void BM_RawSdlFloor(benchmark::State& state, bench::Target target) {
    if (!prepareFrame(state, target)) return;
    engine::Director* d = engine::Director::getInstance();
    engine::RenderQueue queue;
    d->visitScene(queue);
    engine::RenderBackend& backend = *d->getRenderBackend();
    engine::RawSdlFloor floor;
    floor.capture(queue, backend);
    state.counters["runs"] = double(floor.runCount());
    for (auto _ : state) {
        floor.submit(backend);
        floor.present(backend);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Draw, window, bench::Target::Window)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawSdlFloor, window, bench::Target::Window)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Draw, software, bench::Target::Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawSdlFloor, software, bench::Target::Software)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Draw, null, bench::Target::Null)->Unit(benchmark::kMicrosecond);
