// The headless game as a whole process: a scripted 10-minute run (36,000 steps) with screenshots at
// three frames, its wall time against 10 minutes of real time and its peak resident size; and the growth
// of resident memory between minute 5 and minute 10.
#include "BenchGame.h"
#include "Process.h"

#include "core/GameData.h"
#include "play/GameScene.h"

#include "engine/runtime/Director.h"
#include "raw/RawSdlFloor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using bench::ProcessRun;

namespace {

constexpr uint64_t kTenMinutes = 36000;
constexpr uint64_t kFiveMinutes = 18000;
constexpr double kMiB = 1024.0 * 1024.0;

// Runs the headless game for `frames` steps with the bench's seed, a fresh data dir and the given
// input options; the state at exit goes to dataDir/state.json.
ProcessRun runGame(uint64_t frames, const std::vector<std::string>& input, const std::string& dataDir) {
    const std::string framesArg = std::to_string(frames), seedArg = std::to_string(bench::kSeed);
    std::vector<std::string> args{bench::gameBinary(),
                                  "--headless",
                                  "--frames",
                                  framesArg,
                                  "--seed",
                                  seedArg,
                                  "--lang",
                                  "en",
                                  "--data-dir",
                                  dataDir,
                                  "--dump-state",
                                  dataDir + "state.json"};
    args.insert(args.end(), input.begin(), input.end());
    return bench::runProcess(args);
}

std::string freshDir(const char* name) {
    const std::string dir = bench::benchDataDir() + name + "/";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// The game's own auto player plays 10 minutes once (untimed) from a fresh data dir, through the intro,
// the title and the tutorial into a run, and records its inputs; the timed runs replay that recording,
// which gives the same run again. Three screenshots are added, all before minute 5, so that a 5-minute
// and a 10-minute run are the same run up to minute 5.
std::string writeScript(const std::string& dir) {
    static const std::string recorded = [] {
        const std::string recordDir = freshDir("autoplay");
        const std::string path = recordDir + "autoplay.script";
        const ProcessRun rec = runGame(kTenMinutes, {"--autoplay", path}, recordDir);
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        if (!rec.ok || text.str().empty()) std::fprintf(stderr, "the auto player recorded no script\n");
        return text.str();
    }();
    const std::string path = dir + "run.script";
    std::ofstream out(path);
    out << recorded;
    for (uint64_t f : {6000u, 12000u, 17000u})
        out << f << " screenshot " << dir << "shot_" << f << ".png\n";
    return path;
}

// The value of the first `"key"` in the state the game dumped at exit, as a number (true 1, false 0);
// -1 when it is not there.
double stateValue(const std::string& dataDir, const std::string& key) {
    std::ifstream in(dataDir + "state.json");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string json = text.str(), quoted = "\"" + key + "\"";
    const size_t at = json.find(quoted);
    if (at == std::string::npos) return -1;
    const size_t v = json.find_first_not_of(" \n:", at + quoted.size());
    if (v == std::string::npos) return -1;
    if (json.compare(v, 4, "true") == 0) return 1;
    if (json.compare(v, 5, "false") == 0) return 0;
    return std::atof(json.c_str() + v);
}

// Other work in the same tree may be rewriting an atlas at this very moment; an image that does not
// decode is named and tried again, so the memory budget is not computed from a half-written file.
double decodedTextureBytes() {
    for (int attempt = 0;; ++attempt) {
        std::vector<std::string> failed;
        const size_t bytes = engine::decodeWithSdlImage(bench::atlasImagePaths(), &failed);
        if (failed.empty() || attempt == 4) return double(bytes);
        for (const std::string& path : failed)
            std::fprintf(stderr, "could not decode %s, trying again\n", path.c_str());
        usleep(500000);
    }
}

void BM_HeadlessRun(benchmark::State& state) {
    const std::string dir = freshDir("headless");
    const std::string script = writeScript(dir);
    ProcessRun run;
    for (auto _ : state) {
        run = runGame(kTenMinutes, {"--script", script}, dir);
        if (!run.ok) {
            state.SkipWithError(("the game exited with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
    const double textures = decodedTextureBytes();
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["of_real_time"] = run.wallSeconds / 600.0;
    state.counters["peak_MB"] = run.peakResidentBytes / kMiB;
    state.counters["textures_MB"] = textures / kMiB;
    state.counters["peak_budget_MB"] = (1.5 * textures + 40 * kMiB) / kMiB;
    // Proof that the 10 minutes were play: the run is still alive at the end, with its score.
    state.counters["dead"] = stateValue(dir, "isDead");
    state.counters["score"] = stateValue(dir, "score");
}

// Peak resident size only rises, so a 5-minute and a 10-minute run of the same script and seed differ
// by exactly what the second five minutes added on top of the first.
void BM_HeadlessGrowth(benchmark::State& state) {
    const std::string dir5 = freshDir("growth5"), dir10 = freshDir("growth10");
    const std::string script = writeScript(bench::benchDataDir());
    ProcessRun five, ten;
    for (auto _ : state) {
        five = runGame(kFiveMinutes, {"--script", script}, dir5);
        ten = runGame(kTenMinutes, {"--script", script}, dir10);
        if (!five.ok || !ten.ok) {
            state.SkipWithError("the game did not finish a run");
            return;
        }
        state.SetIterationTime(five.wallSeconds + ten.wallSeconds);
    }
    state.counters["peak5_MB"] = five.peakResidentBytes / kMiB;
    state.counters["peak10_MB"] = ten.peakResidentBytes / kMiB;
    state.counters["growth_MB"] = (ten.peakResidentBytes - five.peakResidentBytes) / kMiB;
    state.counters["dead10"] = stateValue(dir10, "isDead");
    state.counters["score10"] = stateValue(dir10, "score");
}

// The same measure inside this process on a run that never ends (the heavy state, with blocks spawned
// and eaten the whole time), sampling the resident size itself at minute 5 and minute 10.
void BM_PlayGrowth(benchmark::State& state) {
    std::string why;
    if (!bench::bootGame(bench::Target::Software, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    size_t atFive = 0, atTen = 0;
    GameScene* play = nullptr;
    for (auto _ : state) {
        play = bench::startHeavyRun();
        if (!play) {
            state.SkipWithError("the play scene could not be built");
            return;
        }
        bench::stepFrames(int(kFiveMinutes));
        atFive = bench::residentBytes();
        bench::stepFrames(int(kTenMinutes - kFiveMinutes));
        atTen = bench::residentBytes();
    }
    state.counters["rss5_MB"] = double(atFive) / kMiB;
    state.counters["rss10_MB"] = double(atTen) / kMiB;
    state.counters["growth_MB"] = (double(atTen) - double(atFive)) / kMiB;
    // Proof that the run was still going at the end.
    state.counters["score"] = GameData::getInstance()->score;
    state.counters["blocks"] = double(play->obstacleList().size());
    state.counters["dead"] = play->isDead ? 1 : 0;
}

} // namespace

BENCHMARK(BM_HeadlessRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HeadlessGrowth)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PlayGrowth)->Iterations(1)->Unit(benchmark::kSecond);
