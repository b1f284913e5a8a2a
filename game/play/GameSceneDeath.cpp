// The death of a monster. For now only the moment of death itself: the fall of the holders, the stored
// counters and the end-of-run sequence (revive offer, new-spirit dialogs, game over) arrive later.
#include "play/GameScene.h"

#include "core/GameData.h"
#include "core/Sounds.h"

void GameScene::roleDeathAction() {
    GameData* data = GameData::getInstance();
    isDead = true;
    data->lastScore = data->score;
    playSounds("deathHit.mp3");
}

// What follows a death 1.5 s later; nothing yet, so the run stays frozen where it ended.
void GameScene::delayAction() {}
