#pragma once
#include "engine/runtime/Application.h"
#include "engine/runtime/MainLoop.h"

#include <string>
#include <vector>

/// The game's application object.
class AppDelegate : public engine::Application {
public:
    explicit AppDelegate(const engine::RunOptions& options = {});
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// Options the game adds to the engine's command line.
    static std::vector<std::string> commandLineOptions();
    static std::string usage();
    /// The assets folder: next to the program when installed, else the source tree's.
    static std::string defaultAssetRoot(const char* argv0, const std::string& sourceAssets);
    engine::RunHooks runHooks();

private:
    engine::RunOptions options_;
};
