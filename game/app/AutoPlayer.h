#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GameScene;
namespace engine {
class Node;
}

/// A simple player for headless runs: it swaps the monsters when a wrong block comes at them and flies
/// out past special blocks, and writes what it did as an input script, so the run can be replayed
/// exactly with --script. Benchmarks and long checks use it to keep a run alive; after a death it
/// declines the revive, closes the new-spirit dialogs and plays again.
class AutoPlayer {
public:
    /// Called after every step with the number of steps taken; acts on the running play scene, if any.
    void afterStep(uint64_t steps);
    /// The recorded input script.
    std::string script() const;
    bool writeScript(const std::string& path) const;

private:
    void decide(GameScene& scene, uint64_t steps);
    /// The guided run: taps while the tap hint shows, holds while the long-press hint shows.
    void followTutorial(GameScene& scene, uint64_t steps);
    /// After a death: declines the revive, closes the new-spirit dialogs and plays again.
    void finishRun(GameScene& scene, uint64_t steps);
    /// Taps the centre of a node on screen.
    void tapNode(const engine::Node* node, uint64_t frame);
    void press(float x, float y, uint64_t frame);
    void release(uint64_t frame);
    void tap(float x, float y, uint64_t frame);

    bool holding_ = false;
    uint64_t lastGuideInput_ = 0;  ///< step of the last tutorial input, for pacing
    uint64_t lastDialogInput_ = 0; ///< step of the last press on an end-of-run screen
    std::vector<std::string> lines_;
};
