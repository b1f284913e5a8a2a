// The buttons of the play layer: pausing (a frozen picture of the run under the pause screen) and the
// two buttons of the tutorial's end panel.
#include "core/GameData.h"
#include "core/Sounds.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/RenderTexture.h"
#include "play/GameScene.h"
#include "screens/GamePauseScene.h"
#include "screens/GameStartUI.h"

using namespace engine;

namespace {

constexpr int kTagGuideUnderstood = 39;
constexpr int kTagGuideAgain = 40;
constexpr float kGuideFadeSeconds = 1.0f;
constexpr const char* kPausePicture = "zanting.jpg";

} // namespace

void GameScene::menuCallBack(Node* sender) {
    if (!sender) return;
    Director* d = Director::getInstance();
    switch (sender->getTag()) {
    case kTagPauseItem:
        playSounds("hit.wav");
        screenShoot(kPausePicture, nullptr);
        break;
    case kTagGuideUnderstood:
        // The player has understood: the tutorial is over and the title's start decides the next run.
        GameData::getInstance()->guideMode = false;
        d->replaceSceneWithFade(GameStartUI::createScene(), kGuideFadeSeconds, Color3B::WHITE);
        break;
    case kTagGuideAgain:
        // guideMode stays set, so the new run is the tutorial again.
        d->replaceSceneWithFade(GameScene::createScene(), kGuideFadeSeconds, Color3B::WHITE);
        break;
    default:
        break;
    }
}

void GameScene::screenShoot(const std::string& fileName, Node* node) {
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    Node* subject = node ? node : d->getRunningScene();
    auto target = RenderTexture::create(static_cast<int>(vs.width), static_cast<int>(vs.height));
    if (target && subject) {
        target->captureNode(subject);
        if (!target->saveToFile(fileName, RenderTexture::Format::Jpeg))
            log("GameScene: could not write the paused picture " + fileName);
    } else {
        log("GameScene: no picture of the paused run");
    }
    // Pausing works without a picture too: the pause screen then shows only its own shade.
    d->pushScene(GamePauseScene::createScene(target.get(), true));
}
