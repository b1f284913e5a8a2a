// From nothing to the first drawn frame of the first scene: the application object, every atlas, the
// string table, the music preload, the scene's set-up, one step and one presented frame, inside this
// process with the window or surface made before the clock starts. The engine's share of start-up; the
// player's whole start-up against its floor is StartupProcessBench.
#include "BenchGame.h"

#include "app/AppDelegate.h"
#include "core/GameData.h"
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

} // namespace

BENCHMARK_CAPTURE(BM_Startup, null, bench::Target::Null)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Startup, software, bench::Target::Software)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Startup, window, bench::Target::Window)->Unit(benchmark::kMillisecond)->UseRealTime();
