#pragma once
// Effects of a run: colour trails behind the monsters and the blocks, the burst where a block is eaten,
// and the fireworks with slow motion when the score first passes the best score.
#include "engine/scene/Sprite.h"

class GameScene;

/// The run's pace of motion and its new-best celebration; only this part runs the celebration.
class RunEffects {
public:
    /// Remembers the best score stored when the run is made.
    explicit RunEffects(GameScene& run);

    /// A puff behind every block in play (but those tagged as riding spirits).
    void blockTrails();
    /// A puff behind each monster's body.
    void monsterTrails();
    /// The burst at the outer side of an eaten block, in its colour.
    void burstAt(engine::Sprite* block);
    /// The frame's look at the score: the first time it passes the stored best, the celebration starts
    /// (a player who had no best score yet gets no fireworks).
    void watchForNewBest(int score, int storedBest);
    /// The next burst of the fireworks, each calling the next after its delay.
    void nextFireworks();

    /// Scales how far the run's things move a frame: the celebration's slow motion and the revive's
    /// rush both set it.
    void setMotionScale(float scale) { motionScale_ = scale; }
    float motionScale() const { return motionScale_; }
    /// The best score stored when the run began.
    int startBest() const { return startBest_; }
    /// Whether this run has passed the best score yet.
    bool celebrated() const { return celebrated_; }
    /// How many of the fireworks' bursts have gone off.
    int celebrationStep() const { return celebrationStep_; }
    /// Between the first and the last burst, while the whole game runs slowed.
    bool inSlowMotion() const;

private:
    GameScene& run_;
    float motionScale_ = 1.0f;
    int startBest_ = 0;
    bool celebrated_ = false;
    int celebrationStep_ = 0;
};
