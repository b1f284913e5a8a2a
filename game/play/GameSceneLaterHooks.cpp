// Play-scene behaviour that is not built yet. Each body is an empty hook, called from the right place
// of the set-up and the frame step, and moves into its own file when its behaviour is written.
#include "play/GameScene.h"

using namespace engine;

// ---- In-run tutorial --------------------------------------------------------------------------------------
void GameScene::initGuideHints() {}   // hint pictures arrive with the tutorial
void GameScene::guideFrameChecks() {} // the wave freeze arrives with the tutorial
bool GameScene::newGuideClickCallBack(Touch*) {
    return true;
} // outside the tutorial every touch passes
void GameScene::setMyTimerCheckTimer(float) {}   // the phase-2 long press arrives with the tutorial
void GameScene::delayOpenUpdateClick() {}        // resuming after a tap arrives with the tutorial
void GameScene::judgePosition() {}               // the lane judgement arrives with the tutorial
void GameScene::setMyTimerFlying(float) {}       // the final long press arrives with the tutorial
void GameScene::hideSpriteAndOpenUpdate() {}     // the tutorial's finish arrives with the tutorial
void GameScene::setMyTimerCallBackMenu(float) {} // the hand-over arrives with the tutorial
void GameScene::newGuideEnd() {}                 // the end panel arrives with the tutorial
