#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Application;

/// What the command line asked for.
struct RunOptions {
    bool headless = false;
    /// Steps to run before exiting; unset runs until the window closes.
    std::optional<uint64_t> frames;
    std::optional<uint64_t> seed;
    std::string language;
    std::string dataDir;
    std::string scriptFile;
    std::string screenshotFile;
    int width = 450, height = 800;
    /// True when --size named the size.
    bool sizeGiven = false;
    /// --fullscreen or --windowed; unset keeps what the window was last time.
    std::optional<bool> fullscreen;
    bool vsync = true;
    bool softwareRenderer = false;
    std::string assetRoot;
    /// Options the game itself defines (name without dashes -> value).
    std::map<std::string, std::string> extra;
    /// --help or -h: print the usage and stop.
    bool help = false;
    /// --version: print the version and stop.
    bool version = false;
};

/// Parses argv. `gameOptions` lists the game's own options that take a value. Returns false with a
/// message for unknown options, bad values and options that do not go together; `--help`, `-h` and
/// `--version` only set their flags.
bool parseCommandLine(int argc, char** argv, const std::vector<std::string>& gameOptions, RunOptions& out,
                      std::string& error);
/// The usage text of the engine's options.
std::string engineUsage();

/// Hooks the game can add to a run.
struct RunHooks {
    /// Called after every fixed step with the number of steps taken.
    std::function<void(uint64_t)> afterStep;
    /// Called once before the engine shuts down (e.g. to write a state dump); false makes the exit code
    /// non-zero.
    std::function<bool()> beforeExit;
};

/// Starts the platform the options ask for (a window needs a display) on the calling thread, before any
/// worker thread; false with a log line when it cannot. A headless run that writes no frame decodes its
/// pictures only when something draws.
bool startPlatform(const RunOptions& options);
/// Applies the options common to both modes (seed, language, writable directory, asset root).
void applyCommonOptions(const RunOptions& options);
/// Runs the application in a window or headless until it ends, then saves and closes the store; returns
/// the process exit code.
int runApplication(Application& app, const RunOptions& options, const RunHooks& hooks = {});

} // namespace engine
