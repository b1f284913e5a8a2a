#pragma once
// Programs started as whole processes (posix_spawn, wait4): the game and the raw-SDL floors.
#include <string>
#include <vector>

namespace bench {

/// What a finished process cost.
struct ProcessRun {
    bool ok = false;
    int exitCode = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakResidentBytes = 0;
    /// From the spawn to the first SDL_RenderPresent returning; 0 when it never presented.
    double firstPresentSeconds = 0;
};

/// Runs argv[0] with the arguments (stdout to /dev/null) and waits for it. With `probePresent` the first
/// present is timed by preloading the probe library into it.
ProcessRun runProcess(const std::vector<std::string>& args, bool probePresent = false);

/// The game's binary (beside build/bench/, or $BRUMBLET_BIN).
std::string gameBinary();
/// A program built beside the benchmark executable.
std::string besideBench(const std::string& name);

} // namespace bench
