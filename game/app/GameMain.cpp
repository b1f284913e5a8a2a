#include "app/GameMain.h"

#include "app/AppDelegate.h"

#include "engine/runtime/MainLoop.h"

#include <cstdio>
#include <string>

#ifndef BRUMBLET_ASSET_DIR
#define BRUMBLET_ASSET_DIR ""
#endif

int runGame(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseCommandLine(argc, argv, AppDelegate::commandLineOptions(), options, error) ||
        !AppDelegate::checkOptions(options, error)) {
        std::fprintf(stderr, "%s\n\nusage: brumblet [options]\n%s%s", error.c_str(),
                     engine::engineUsage().c_str(), AppDelegate::usage().c_str());
        return 2;
    }
    if (options.assetRoot.empty())
        options.assetRoot = AppDelegate::defaultAssetRoot(argc > 0 ? argv[0] : "", BRUMBLET_ASSET_DIR);
    AppDelegate app(options);
    return engine::runApplication(app, options, app.runHooks());
}
