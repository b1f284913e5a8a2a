// Start-up as a player sees it: the whole game process from its spawn to its first frame, side by side
// with the honest floor, a raw-SDL program doing the same work on as many decoding threads (see
// raw/StartupFloor.cpp). In a window the first frame is the first present returning; headless it is
// the first screenshot written, so both programs run there to their exit.
#include "BenchGame.h"
#include "Process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// The decoding threads the game's texture cache uses on this machine.
size_t decodeThreads() {
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
}

bool haveDisplay(benchmark::State& state, bool window) {
    if (!window || std::getenv("DISPLAY")) return true;
    state.SkipWithError("no DISPLAY: the window start-up is not measured");
    return false;
}

void report(benchmark::State& state, const bench::ProcessRun& run, bool window) {
    if (!run.ok || (window && run.firstPresentSeconds <= 0)) {
        state.SkipWithError(("exit " + std::to_string(run.exitCode) + " or no first present").c_str());
        return;
    }
    state.SetIterationTime(window ? run.firstPresentSeconds : run.wallSeconds);
}

void BM_StartupGame(benchmark::State& state, bool window) {
    if (!haveDisplay(state, window)) return;
    const std::string shot = bench::benchDataDir() + "startup.png";
    for (auto _ : state) {
        const std::string dir = bench::benchDataDir() + "startup/";
        std::filesystem::remove_all(dir);
        std::vector<std::string> args{bench::gameBinary(), "--frames", "1", "--seed", "1", "--lang", "en",
                                      "--data-dir",        dir};
        if (!window) args.insert(args.end(), {"--headless", "--screenshot", shot});
        report(state, bench::runProcess(args, window), window);
    }
}

void BM_StartupFloor(benchmark::State& state, bool window) {
    if (!haveDisplay(state, window)) return;
    std::vector<std::string> args{bench::besideBench("brumblet_startup_floor"), "--threads",
                                  std::to_string(decodeThreads())};
    if (!window) args.insert(args.end(), {"--headless", "--shot", bench::benchDataDir() + "floor.png"});
    for (const std::string& image : bench::atlasImagePaths())
        args.push_back(image);
    for (auto _ : state)
        report(state, bench::runProcess(args, window), window);
}

} // namespace

BENCHMARK_CAPTURE(BM_StartupGame, window, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartupFloor, window, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartupGame, headless, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartupFloor, headless, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
