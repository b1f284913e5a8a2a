#pragma once
// Blocks: the inner-lane chain, the waves of the outer lanes, and the fall of blocks and on-screen
// spirits.
#include "engine/scene/NodeList.h"
#include "play/BlockRef.h"
#include "play/GameObstacles.h"
#include "play/GameSprite.h"

class GameScene;

/// What is falling in the run: the blocks in play and the spirits on the screen. Only this part adds
/// them, moves them and lets them go; other parts take a block or spirit out when it is eaten or caught.
class RunSpawner {
public:
    /// Where the inner chain and the current wave stand.
    struct State {
        int nextSpawnY = 0;      ///< the pacer's height that starts the next inner block
        int spawnCount = 0;      ///< blocks started so far; its parity picks the lane
        int innerBlockCount = 0; ///< inner blocks since the special window opened
        bool spawnInnerBlocks = true;
        bool waveSpecialAllowed = false;
        int waveLength = 0, waveRow = 0, waveParity = 0;
        int waveColorRight = 0, waveColorLeft = 0;
        int flyRowFirst = 1, flyRowLast = 1, flyRowMiddle = 1; ///< 0 makes that row a fly row
    };

    explicit RunSpawner(GameScene& run) : run_(run) {}

    /// Type 1 starts the next block of the inner chain, type 2 a wave in the outer lanes.
    void spawn(int type);
    /// Draws which rows of a new wave carry fly blocks.
    void drawFlyRows();
    /// The first block's companion in the other outer lane.
    void addWaveCompanion(int side, int kind, GameObstacles* main);
    /// The next row of the wave, placed above the previous one.
    void addWaveRow();
    /// Starts the next inner block once the pacer has fallen below its mark (or has left play).
    void continueChain();
    /// The wave timer: the special window opens and a wave starts.
    void startWave();
    /// One frame of falling: what has fallen far enough below the screen leaves play.
    void fall();

    /// Puts a block into play on the layer.
    void addBlock(engine::Ptr<GameObstacles> block);
    /// Takes an eaten block out of play and off the layer.
    void removeBlock(GameObstacles* block);
    /// Takes every block out of play and off the layer and starts the lane alternation over.
    void clearBlocks();
    /// A spirit that has come onto the screen from now on falls with the blocks.
    void addSpirit(engine::Ptr<GameSprite> spirit);
    /// Takes a caught spirit off the screen list (it stays on the layer for its flight to the goal).
    void removeSpirit(GameSprite* spirit);

    const engine::NodeList<GameObstacles>& blocks() const { return blocks_; }
    const engine::NodeList<GameSprite>& spirits() const { return spirits_; }
    /// The inner block whose fall triggers the next one, while it is in play.
    GameObstacles* pacerBlock() const { return pacer_.in(blocks_); }
    /// The tutorial wave's first block, while it is in play.
    GameObstacles* guideBlock() const { return guideBlock_.in(blocks_); }
    const State& state() const { return state_; }
    /// For a run arranged by hand (tests).
    void setState(const State& state) { state_ = state; }

private:
    GameScene& run_;
    State state_;
    engine::NodeList<GameObstacles> blocks_;
    engine::NodeList<GameSprite> spirits_;
    BlockRef pacer_, lastWaveBlock_, guideBlock_;
};
