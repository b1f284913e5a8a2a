// The desktop entry point: parse the command line and hand the application to the engine's loop.
#include "app/AppDelegate.h"

#include "engine/runtime/MainLoop.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseCommandLine(argc, argv, AppDelegate::commandLineOptions(), options, error) ||
        !AppDelegate::checkOptions(options, error)) {
        std::fprintf(stderr, "%s\n\nusage: brumblet [options]\n%s%s", error.c_str(),
                     engine::engineUsage().c_str(), AppDelegate::usage().c_str());
        return 2;
    }
    if (options.assetRoot.empty())
        options.assetRoot = AppDelegate::defaultAssetRoot(argv[0], BRUMBLET_ASSET_DIR);
    AppDelegate app(options);
    return engine::runApplication(app, options, app.runHooks());
}
