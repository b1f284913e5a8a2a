#pragma once
// For the engine's run functions only: the windowed run, implemented once per platform (the desktop
// loop, the browser's animation frames), and the screenshot both kinds of run can end with.
#include <string>

namespace engine {

class Application;
struct RunOptions;
struct RunHooks;

/// Runs the application in a window (or the page's canvas) until it ends; returns the exit code.
int runWindowed(Application& app, const RunOptions& options, const RunHooks& hooks);
/// Writes the current frame as a PNG; false (with a log line) when it cannot.
bool writeScreenshot(const std::string& file);

} // namespace engine
