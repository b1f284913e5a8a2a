// From nothing to the first drawn frame of the first scene: the application object, every atlas, the
// string table, the music preload, the scene's set-up, one step and one presented frame. The floor is
// decoding the same atlas images with SDL2_image alone. The window or surface itself is made before the
// clock starts: creating it is the platform's cost, the same for any engine.
#include "BenchGame.h"

#include "app/AppDelegate.h"
#include "core/GameData.h"
#include "engine/backend/RawSdlFloor.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/services/UserDefault.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Startup(benchmark::State& state, bench::Target target) {
    engine::RunOptions options;
    options.seed = bench::kSeed;
    options.language = "en";
    options.dataDir = bench::benchDataDir();
    options.assetRoot = bench::assetRoot();
    std::string why;
    for (auto _ : state) {
        state.PauseTiming();
        // The director, its caches and the store start empty, as in a new process.
        bench::resetGame();
        engine::UserDefault::resetInstance();
        engine::NotificationCenter::getInstance()->reset();
        GameData::getInstance()->resetToDefaults();
        auto backend = bench::makeBackend(target, why);
        if (!backend) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.ResumeTiming();
        {
            AppDelegate app(options);
            engine::Director* d = engine::Director::getInstance();
            d->setRenderBackend(std::move(backend));
            if (!app.applicationDidFinishLaunching()) {
                state.SkipWithError("the application did not launch");
                break;
            }
            d->step(1.0f / 60);
            d->drawAndPresent();
            state.PauseTiming();
        }
        bench::resetGame();
        state.ResumeTiming();
    }
    bench::resetGame();
}

void BM_DecodeFloor(benchmark::State& state) {
    const std::vector<std::string> paths = bench::atlasImagePaths();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::string> failed;
        bytes = engine::decodeWithSdlImage(paths, &failed);
        if (!failed.empty()) {
            state.SkipWithError(("cannot decode " + failed.front()).c_str());
            break;
        }
    }
    state.counters["images"] = double(paths.size());
    state.counters["decoded_MB"] = double(bytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Startup, null, bench::Target::Null)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Startup, software, bench::Target::Software)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Startup, window, bench::Target::Window)->Unit(benchmark::kMillisecond)->UseRealTime();
