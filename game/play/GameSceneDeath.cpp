// The end of a run: the death and fall of the monsters, the daily revive offer, the announcements of the
// spirits this run unlocked, the game-over overlay, and the revive itself with its invincible rush.
#include "core/Counters.h"
#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/services/UserDefault.h"
#include "play/GameScene.h"
#include "screens/GameGetSpriteLayer.h"
#include "screens/GameOver.h"
#include "screens/GameShareGetLife.h"

#include <climits>
#include <cstdint>

using namespace engine;

namespace {

constexpr int kDeathCountCap = 1000;
constexpr int kDeathCountStored = 1001;
constexpr int kReviveMinScore = 80;
constexpr float kFallDelay = 0.7f;
constexpr float kFallTurnSeconds = 0.2f;
constexpr float kFallDropSeconds = 0.2f;
constexpr float kFallAngle = 135.0f;
constexpr float kSlideSeconds = 0.25f;
constexpr float kReviveDelay = 0.8f;
constexpr float kRushMoveSeconds = 0.3f;
constexpr float kRushHoldSeconds = 2.7f;
constexpr float kRushBlinkSeconds = 3.0f;
constexpr int kRushBlinks = 12;
constexpr float kOpenUpdateInterval = 0.3f;
constexpr float kFastFrom = 0.3f;
constexpr float kFastUntil = 2.9f;
constexpr float kFastMotion = 3.0f;
constexpr uint8_t kGreyOpacity = 200;
constexpr uint8_t kReviveDimOpacity = 150;

Size visibleSize() {
    return Director::getInstance()->getVisibleSize();
}

// Every end-of-run layer waits one screen to the right and slides in with a small overshoot.
void slideInFromRight(GameScene* scene, Node* layer, int z, int tag = kInvalidTag) {
    if (!layer) return;
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(visibleSize().width, 0);
    scene->addChild(layer, z, tag);
    layer->runAction(EaseBackInOut::create(MoveTo::create(kSlideSeconds, Vec2(0, 0))));
}

Ptr<Action> fall(const Vec2& from, float angle) {
    const Vec2 below(from.x, from.y - 0.5f * visibleSize().height);
    return Sequence::create(DelayTime::create(kFallDelay), RotateBy::create(kFallTurnSeconds, angle),
                            MoveTo::create(kFallDropSeconds, below));
}

} // namespace

void GameScene::roleDeathAction() {
    GameData* data = GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    if (roleBodyA) roleBodyA->removeAllChildren();
    if (roleBodyB) roleBodyB->removeAllChildren();

    isDead = true;
    // A finger still down belongs to the fallen pair: ended now, its lift can never snap a revived pair
    // back to the trunk in the middle of their rush, which would then carry them on past it.
    Director::getInstance()->getEventDispatcher().cancelAllTouches();
    data->lastScore = data->score;

    // 64-bit sums: a damaged store holding INT_MAX must not overflow the counters.
    const int64_t deaths = int64_t{store->getIntegerForKey(kKeyDeathCount, 0)} + 1;
    store->setIntegerForKey(kKeyDeathCount, deaths > kDeathCountCap ? kDeathCountStored : clampToInt(deaths));
    store->setIntegerForKey(
        kKeyAllScoreAdd, clampToInt(int64_t{store->getIntegerForKey(kKeyAllScoreAdd, 0)} + data->lastScore));
    acheCheck2();
    playSounds("deathHit.mp3");

    // The monsters tip away from the trunk, outwards on each side, then drop.
    const bool aOnLeft = roleHolderA->getPositionX() < 0.5f * visibleSize().width;
    const float angleA = aOnLeft ? -kFallAngle : kFallAngle;
    roleHolderA->runAction(fall(roleHolderA->getPosition(), angleA));
    roleHolderB->runAction(fall(roleHolderB->getPosition(), -angleA));
    runDelayed(kFallDelay, [this] { playSoundsFall(); });
}

void GameScene::playSoundsFall() {
    playSounds("fall.mp3");
}

void GameScene::delayAction() {
    GameData* data = GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    if (store->getIntegerForKey(kKeyFileShare, 0) == 1 && data->score >= kReviveMinScore && !reviveUsed) {
        reviveUsed = true;
        shareGetLife();
        return;
    }

    auto grey = LayerColor::create(Color4B(80, 80, 80, kGreyOpacity));
    grey->setPosition(Director::getInstance()->getVisibleOrigin());
    addChild(grey, kZDialogs);

    data->newSpriteKind = collisionAtStart;
    data->newSpriteCount = store->getIntegerForKey(kKeyCollision, 0) - collisionAtStart;
    if (data->newSpriteCount < 1) {
        gameOverCallBack();
        return;
    }
    gameCollection();
}

void GameScene::shareGetLife() {
    auto dim = LayerColor::create(Color4B(0, 0, 0, kReviveDimOpacity));
    dim->setPosition(0, 0);
    addChild(dim, kZDialogs, kTagReviveDim);
    slideInFromRight(this, GameShareGetLife::create().get(), kZDialogs, kTagReviveDialog);
}

void GameScene::noShareGameOver() {
    unscheduleAllCallbacks();
    delayAction();
}

void GameScene::gameCollection() {
    GameData* data = GameData::getInstance();
    --data->newSpriteCount;
    ++data->newSpriteKind;
    slideInFromRight(this, GameGetSpriteLayer::create().get(), kZSpriteDialog);
}

void GameScene::gameOverCallBack() {
    slideInFromRight(this, GameOver::create().get(), kZGameOver);
}

void GameScene::shareSuccessCallBack() {
    GameData* data = GameData::getInstance();
    if (data->shareReviveRequested != 1) return;
    data->shareReviveRequested = 0;
    // A share whose offer was declined meanwhile must not revive monsters under the end-of-run screens.
    if (!getChildByTag(kTagReviveDialog)) return;
    removeChildByTag(kTagReviveDialog);
    removeChildByTag(kTagReviveDim);
    runDelayed(kReviveDelay, [this] { shareSuccessCallBackA(); });
}

void GameScene::shareSuccessCallBackA() {
    UserDefault::getInstance()->setIntegerForKey(kKeyFileShare, 0);
    const Ptr<GameRoles> fallenA = roleHolderA, fallenB = roleHolderB;
    initRoles(0);
    // The fallen pair is off the screen for good; the new one takes its place.
    if (roleHolderA != fallenA && fallenA) fallenA->removeFromParent();
    if (roleHolderB != fallenB && fallenB) fallenB->removeFromParent();
    // The new pair starts on the trunk, whatever the finger was doing when the old one died.
    rolesOnPillar = true;
    roleMoveThePosition();
    relifeEffect();
    isDead = false;
}

void GameScene::roleMoveThePosition() {
    roleBaseA->setVisible(false);
    roleBaseB->setVisible(false);
    for (GameRoles* body : {roleBodyA.get(), roleBodyB.get()}) {
        body->stopActionByTag(GameRoles::kTagWalk);
        body->immortalAction();
    }
    auto rush = [](const Vec2& to) {
        return Sequence::create(MoveTo::create(kRushMoveSeconds, to), DelayTime::create(kRushHoldSeconds),
                                Blink::create(kRushBlinkSeconds, kRushBlinks));
    };
    auto rushA = rush(rolePoints[1]);
    rushA->setTag(GameRoles::kTagReviveRush);
    roleHolderA->runAction(rushA);
    roleHolderB->runAction(rush(rolePoints[0]));

    schedule([this](float dt) { setMyTimerOpenUpdate(dt); }, kOpenUpdateInterval, kTimerOpenUpdate);
    runDelayed(kFastFrom, [this] { effects_.setMotionScale(kFastMotion); });
    runDelayed(kFastUntil, [this] {
        effects_.setMotionScale(1.0f);
        roleBodyA->stopActionByTag(GameRoles::kTagImmortal);
        roleBodyB->stopActionByTag(GameRoles::kTagImmortal);
        roleBodyA->allAction(roleHolderA->getMyTag());
        roleBodyB->allAction(roleHolderB->getMyTag());
        roleBaseA->setVisible(true);
        roleBaseB->setVisible(true);
    });
}

void GameScene::relifeEffect() {
    playSounds("sfx-boost03.mp3");
}
