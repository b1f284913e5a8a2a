// Google Benchmark's usual main, with one addition: after the runs, the targets are printed as ratios of
// results from this same run, since absolute times on a shared machine mean little.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One benchmark's kept repetition: its times and counters come from the same run, so a counter can
// be compared with the time beside it.
struct Result {
    double seconds = 0;    ///< per iteration
    double cpuSeconds = 0; ///< this thread's CPU time per iteration
    std::map<std::string, double> counters;
};

// Prints the usual console table while gathering each benchmark's best repetition by name; the
// ratios wait until Finalize because their two sides come from different benchmarks.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only for a terminal, so a saved run reads cleanly.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Failed runs, aggregate rows such as mean or median, and runs without iterations are
            // left out; the last would also divide by zero below.
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // The key is built from function name and arguments alone, as in "BM_Draw/window" or
            // "BM_Scaling/1000". Suffixes the library adds to the printed name, such as
            // "/real_time", stay out, so the lookups in Finalize must not include them.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            Result r;
            // Accumulated times are totals in seconds whatever unit the benchmark displays, so 0.5
            // s over 100 iterations gives 0.005, and benchmarks shown in different units can be
            // divided.
            r.seconds = run.real_accumulated_time / double(run.iterations);
            r.cpuSeconds = run.cpu_accumulated_time / double(run.iterations);
            for (const auto& [key, counter] : run.counters)
                r.counters[key] = counter.value;
            // With repetitions, the quickest is the one least disturbed by other work on the machine.
            auto it = results_.find(name);
            if (it == results_.end() || r.seconds < it->second.seconds) results_[name] = r;
            auto c = cpuBest_.find(name);
            // The least CPU time is tracked apart from the least wall time, as they may come from
            // different repetitions: from 5 ms wall with 4 ms CPU and 6 ms wall with 3 ms CPU, 5
            // ms and 3 ms are kept.
            if (c == cpuBest_.end() || r.cpuSeconds < c->second) cpuBest_[name] = r.cpuSeconds;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fprintf(out, "\nTargets (ratios within this run)\n");
        ratio(out, "draw, window / raw-SDL floor", time("BM_Draw/window"), time("BM_RawSdlFloor/window"),
              1.10);
        ratio(out, "draw, software / raw-SDL floor", time("BM_Draw/software"),
              time("BM_RawSdlFloor/software"), 1.10);
        ratio(out, "CPU frame (null) / draw, window", time("BM_CpuFrame"), time("BM_Draw/window"), 0.10);
        ratio(out, "start-up, window / raw-SDL floor", time("BM_StartupGame/window"),
              time("BM_StartupFloor/window"), 1.15);
        ratio(out, "start-up, headless / raw-SDL floor", time("BM_StartupGame/headless"),
              time("BM_StartupFloor/headless"), 1.15);
        for (const char* n : {"1000", "10000"}) {
            const std::string at = n;
            ratio(out, ("CPU per sprite, update-driven / raw, " + at).c_str(),
                  time("BM_SpritesByUpdate/" + at), time("BM_SpritesRaw/" + at), 1.3);
            ratio(out, ("CPU per sprite, action-driven / raw, " + at).c_str(), time("BM_Scaling/" + at),
                  time("BM_SpritesRaw/" + at), 1.8);
        }
        // Ten times the sprites may cost at most 10.5 times the CPU time, which leaves 5% above
        // linear growth.
        ratio(out, "action-driven, 10,000 / 1,000 sprites", cpu("BM_Scaling/10000"), cpu("BM_Scaling/1000"),
              10.5);
        // 600 is ten minutes in seconds, so the target of 1/20 allows 30 s of wall time.
        ratio(out, "headless 10 min / real time", counter("BM_HeadlessRun", "wall_s"), 600.0, 1.0 / 20);
        ratio(out, "peak RSS / (1.5 x textures + 40 MB)", counter("BM_HeadlessRun", "peak_MB"),
              counter("BM_HeadlessRun", "peak_budget_MB"), 1.0);
        // Dividing by 1.0 leaves the growth in MB as the ratio; a shrinking process gives a
        // negative value, which also counts as met.
        ratio(out, "growth min 5-10, process (MB / 1 MB)", counter("BM_HeadlessGrowth", "growth_MB"), 1.0,
              1.0);
        ratio(out, "growth min 5-10, endless run (MB / 1 MB)", counter("BM_PlayGrowth", "growth_MB"), 1.0,
              1.0);
    }

private:
    // Empty when the benchmark was filtered out or had no usable run, which ratio reports as not
    // measured.
    std::optional<double> time(const std::string& name) const {
        auto it = results_.find(name);
        if (it == results_.end()) return std::nullopt;
        return it->second.seconds;
    }
    std::optional<double> cpu(const std::string& name) const {
        auto it = cpuBest_.find(name);
        if (it == cpuBest_.end()) return std::nullopt;
        return it->second;
    }
    std::optional<double> counter(const std::string& name, const std::string& key) const {
        auto it = results_.find(name);
        if (it == results_.end()) return std::nullopt;
        auto c = it->second.counters.find(key);
        if (c == it->second.counters.end()) return std::nullopt;
        return c->second;
    }
    static void ratio(std::FILE* out, const char* what, std::optional<double> a, std::optional<double> b,
                      double target) {
        // A zero divisor is treated like a missing result, so no infinite ratio is printed.
        if (!a || !b || *b == 0) {
            std::fprintf(out, "  %-44s not measured in this run\n", what);
            return;
        }
        const double r = *a / *b;
        std::fprintf(out, "  %-44s %8.3f  (target <= %.3f)  %s\n", what, r, target,
                     r <= target ? "met" : "MISSED");
    }

    std::map<std::string, Result> results_;
    std::map<std::string, double> cpuBest_;
};

} // namespace

// A missed target only shows in the printed text: the exit code stays 0, and 1 is returned just
// for unrecognized arguments.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
