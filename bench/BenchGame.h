#pragma once
// The game booted inside the benchmark process, and the heavy play state the frame benchmarks share.
#include "engine/backend/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameScene;

namespace bench {

/// Which renderer a benchmark draws with.
enum class Target { Null, Software, Window };

/// Output size of every target: the 9:16 shape the headless runner uses.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
/// Seed of every reproducible state.
constexpr uint64_t kSeed = 20240;

/// A new backend of the kind; null (with the reason) when it cannot be had, e.g. no display.
std::unique_ptr<engine::RenderBackend> makeBackend(Target target, std::string& why);

/// Makes the director draw to a fresh backend of the kind with every atlas loaded; reboots only when the
/// kind changes. False (with the reason) when the backend cannot be had.
bool bootGame(Target target, std::string& why);

/// Destroys the director and everything it holds; the next bootGame boots afresh.
void resetGame();

/// Starts a new run and forces it into the heaviest state the play scene has: the last scene's flags and
/// speed, meteors falling, trails behind the blocks and monsters, a wave on screen, the inner chain
/// running and spirits falling. Holder A carries the revive rush's tag for ever, so every contact is
/// eaten and the run never ends.
GameScene* startHeavyRun(uint64_t seed = kSeed);

/// The play layer of the last heavy run; null before the first and after a reboot.
GameScene* heavyPlay();

/// How many heavy runs have been started in this process (to tell whether a kept frame is still current).
uint64_t heavyRunCount();

/// Steps the director n fixed steps.
void stepFrames(int n);

/// What the heavy state has in play at a moment.
struct HeavyContents {
    size_t meteors = 0;    ///< falling stars
    size_t trailPuffs = 0; ///< puffs behind the blocks and the monsters
    size_t blocks = 0;     ///< blocks of waves and of the inner chain
    size_t spirits = 0;    ///< spirits moving with the run
};

/// Counts what the heavy state has in play now.
HeavyContents heavyContents(const GameScene& play);

/// Quads and draw calls of the current frame (visited, not drawn).
void frameShape(size_t& quads, size_t& batches);

/// The writable directory of this process's benchmarks (a fresh temporary folder).
const std::string& benchDataDir();

/// The assets folder the game is built with.
std::string assetRoot();

/// Full paths of the atlas images the game loads at start-up, in load order.
std::vector<std::string> atlasImagePaths();

/// Resident set size of this process in bytes, from /proc/self/statm.
size_t residentBytes();

} // namespace bench
