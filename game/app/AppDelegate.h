#pragma once
#include "engine/runtime/Application.h"
#include "engine/runtime/MainLoop.h"

#include "app/AutoPlayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The game's application object: starts decoding the atlases, counts starts, sets up the display and
/// resources, picks the first scene and pauses the game around background periods.
class AppDelegate : public engine::Application {
public:
    explicit AppDelegate(const engine::RunOptions& options = {});
    void applicationWillLaunch() override;
    bool applicationDidFinishLaunching() override;
    std::string windowIconFile() const override { return "window-icon.png"; }
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The screen a launch opens on.
    enum class FirstScene { Intro, Title };
    /// The intro story plays once per installation; every later launch opens on the title.
    static FirstScene chooseFirstScene();

    /// Adds every atlas to the frame cache and preloads the music; later code never loads atlases itself.
    static void loadResoures();
    /// The atlases loadResoures adds, in load order.
    static const std::vector<std::string>& atlasFiles();

    /// Options the game adds to the engine's command line.
    static std::vector<std::string> commandLineOptions();
    static std::string usage();
    /// Checks the values of the game's own options; false with a message when one is bad.
    static bool checkOptions(const engine::RunOptions& options, std::string& error);
    /// The assets folder: beside the program (a copied game), `installedAssets` relative to the program's
    /// folder (an installed one: PREFIX/share/brumblet from PREFIX/bin), else the source tree's.
    static std::string defaultAssetRoot(const std::string& programFolder, const std::string& installedAssets,
                                        const std::string& sourceAssets);
    /// The first file a launch needs that the assets folder lacks or cannot read; empty when all are there.
    static std::string firstMissingAsset(const std::string& root);
    engine::RunHooks runHooks();

    /// When the application last went to the background (epoch seconds).
    int32_t getBackgroundTime() const { return backgroundTime_; }

private:
    /// Reads the atlases' lists and starts decoding their pictures; does nothing once under way.
    static void startDecodingAtlases();
    engine::RunOptions options_;
    int32_t backgroundTime_ = 0;
    std::shared_ptr<AutoPlayer> autoPlayer_;
};
