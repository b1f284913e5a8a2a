#include "app/GameMain.h"

#include "app/AppDelegate.h"

#include "engine/backend/Platform.h"
#include "engine/runtime/MainLoop.h"

#include <cstdio>
#include <string>

#ifndef BRUMBLET_ASSET_DIR
#define BRUMBLET_ASSET_DIR ""
#endif
#ifndef BRUMBLET_INSTALLED_ASSETS
#define BRUMBLET_INSTALLED_ASSETS "../share/brumblet"
#endif
#ifndef BRUMBLET_VERSION
#define BRUMBLET_VERSION "unknown"
#endif

namespace {

std::string usage() {
    return "usage: brumblet [options]\n" + engine::engineUsage() + AppDelegate::usage();
}

} // namespace

int runGame(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseCommandLine(argc, argv, AppDelegate::commandLineOptions(), options, error) ||
        !AppDelegate::checkOptions(options, error)) {
        std::fprintf(stderr, "brumblet: %s\n(brumblet --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs("brumblet " BRUMBLET_VERSION "\n", stdout);
        return 0;
    }
    if (options.assetRoot.empty())
        options.assetRoot = AppDelegate::defaultAssetRoot(engine::executableFolder(),
                                                          BRUMBLET_INSTALLED_ASSETS, BRUMBLET_ASSET_DIR);
    // Checked before the application exists: a start without its pictures must store nothing (not even
    // that the intro was seen).
    if (const std::string missing = AppDelegate::firstMissingAsset(options.assetRoot); !missing.empty()) {
        std::fprintf(stderr,
                     "brumblet: the game's assets are missing or unreadable in %s (first missing: %s); "
                     "--assets DIR names another folder\n",
                     options.assetRoot.c_str(), missing.c_str());
        return 1;
    }
    // The display is checked before the application exists, so a start that cannot show anything
    // leaves no trace in the player's progress.
    if (!engine::startPlatform(options)) return 1;
    AppDelegate app(options);
    return engine::runApplication(app, options, app.runHooks());
}
