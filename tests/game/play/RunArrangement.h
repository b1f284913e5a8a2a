#pragma once
// Ways for tests to put a play layer where a run would be after a while, and to drive parts of its
// frame step by hand.
#include "play/GameScene.h"

/// How much faster than at the start the run moves, as a later scene would have it.
inline void setSpeedFactor(GameScene& play, float factor) {
    RunScenery::Progress progress = play.scenery().progress();
    progress.speedFactor = factor;
    play.scenery().setProgress(progress);
}

/// Whether the run has reached its second scene (from where special and fly blocks come).
inline void setSecondSceneReached(GameScene& play, bool reached) {
    RunScenery::Progress progress = play.scenery().progress();
    progress.secondSceneReached = reached;
    play.scenery().setProgress(progress);
}

/// Changes where the inner chain and the wave stand, as if the run had drawn it so.
template <class Change> void changeSpawnState(GameScene& play, Change change) {
    RunSpawner::State state = play.spawner().state();
    change(state);
    play.spawner().setState(state);
}

/// The scenery's share of one moving frame, in the frame step's order (without the engine's step).
inline void sceneryStep(GameScene& play) {
    play.backgroundMove();
    play.controlBackgroundTwo();
    play.rainMove();
    play.snowMove();
    play.meteorMove();
}
