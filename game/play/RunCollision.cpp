#include "play/RunCollision.h"

#include "play/GameScene.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/services/UserDefault.h"
#include "play/GameObstacles.h"
#include "play/GameSprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kComboResetSeconds = 0.3f;
constexpr int kChimeCount = 12;
constexpr int kChimeCap = 11;
constexpr int kTagBlockMove = 12;
constexpr int kTagRippleFade = 18;
constexpr int kTagSpiritFlyAway = 17;
constexpr int kSpiritPoints = 10;
constexpr float kDeathDelaySeconds = 1.5f;
constexpr float kKnockSlack = 2.0f;
constexpr float kOuterLaneMargin = 5.0f;
constexpr float kSideHitDepth = 13.0f;

Vec2 goalPoint() {
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 o = d->getVisibleOrigin();
    return Vec2(o.x + 0.15f * vs.width, o.y + 0.92f * vs.height);
}

bool touches(const Node* a, const Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

} // namespace

void RunCollision::checkcollision() {
    if (!run_.roleHolderA || !run_.roleHolderB) return;
    // Nothing moves while the boxes are compared, so each is worked out once a step, not once a pair.
    const NodeList<GameObstacles>& blocks = run_.obstacleList();
    blockBoxes_.clear();
    for (const Ptr<GameObstacles>& block : blocks)
        blockBoxes_.push_back(block->getBoundingBox());
    // B is asked first; one contact per frame keeps a death and an eat from happening together.
    for (GameRoles* role : {run_.roleHolderB.get(), run_.roleHolderA.get()}) {
        const Rect roleBox = role->getBoundingBox();
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (!roleBox.intersectsRect(blockBoxes_[i])) continue;
            // The contact may take the block out of the list, and the list's handle with it.
            const Ptr<GameObstacles> keep = blocks[i];
            handleBlockContact(role, keep);
            return;
        }
    }
}

void RunCollision::handleBlockContact(GameRoles* role, GameObstacles* block) {
    GameData* data = GameData::getInstance();
    const bool isA = role == run_.roleHolderA.get();
    if (data->guideMode && run_.guideStage == 0) {
        // The first contact of the tutorial freezes the run until the player taps.
        run_.guideCanResume = false;
        run_.guideStage = 1;
        if (run_.tapHint) run_.tapHint->setVisible(true);
        if (run_.tapHand) run_.tapHand->setVisible(true);
        run_.unscheduleUpdate();
        return;
    }
    if (role->getMyTag() == block->getMyTag()) {
        if (isA) ++comboLevel_;
        collisionCallBack(block);
        return;
    }
    if (run_.roleHolderA->getActionByTag(GameRoles::kTagReviveRush)) {
        collisionCallBack(block);
        return;
    }
    if (data->guideMode) {
        // A wrong colour in the tutorial only freezes the run until the next swap. At the first
        // block the tap hints come back, or the frozen run would give the new player no clue.
        run_.guideSwapSeen = 0;
        if (run_.guideStage == 1) {
            if (run_.tapHint) run_.tapHint->setVisible(true);
            if (run_.tapHand) run_.tapHand->setVisible(true);
        }
        run_.unscheduleUpdate();
        return;
    }
    run_.roleHolderA->stopAllActions();
    run_.roleHolderB->stopAllActions();
    adjustPositionCollision(isA ? 1 : 2, block);
    run_.roleDeathAction();
    run_.unscheduleAllCallbacks();
    run_.runDelayed(kDeathDelaySeconds, [&run = run_] { run.delayAction(); });
}

void RunCollision::collisionCallBack(GameObstacles* block) {
    GameData* data = GameData::getInstance();
    auto keep = Ptr<GameObstacles>::share(block);
    if (data->guideMode) {
        run_.guideStage = 2;
        run_.guideCanResume = true;
        if (!run_.guideWaveStarted) {
            run_.guideWaveStarted = true;
            run_.initObstacles(2);
        }
    }
    run_.unschedule(GameScene::kTimerControl);
    run_.schedule([this](float dt) { setMyTimerControl(dt); }, kComboResetSeconds, GameScene::kTimerControl);
    run_.collsionEffect(1, block, 1);
    playCollisionSounds();
    addScore(block);

    block->stopActionByTag(kTagBlockMove);
    run_.spawner().removeBlock(block);
}

void RunCollision::playCollisionSounds() {
    if (comboLevel_ >= 1 && comboLevel_ <= kChimeCount)
        playSounds("Plinkchime_" + std::to_string(comboLevel_) + ".mp3");
    // The scale tops out: every further quick eat repeats the highest chime.
    if (comboLevel_ > kChimeCap) comboLevel_ = kChimeCap;
}

void RunCollision::addScore(Node* node) {
    auto ripple = Sprite::createWithSpriteFrameName("bowen.png");
    if (node) ripple->setColor(node->getColor());
    goalAction(ripple);
    GameData::getInstance()->score += 1;
    if (run_.scoreLabel)
        run_.scoreLabel->runAction(
            Sequence::create(ScaleTo::create(0.05f, 1.2f), ScaleTo::create(0.05f, 1.0f)));
}

void RunCollision::goalAction(Sprite* ripple) {
    if (!ripple) return;
    ripple->setScale(0.5f);
    ripple->setPosition(goalPoint());
    run_.addChild(ripple, GameScene::kZHud);
    ripple->runAction(ScaleTo::create(0.5f, 1.0f));
    auto fade = Sequence::create(DelayTime::create(0.2f), FadeOut::create(0.3f), RemoveSelf::create());
    fade->setTag(kTagRippleFade);
    ripple->runAction(fade);
}

void RunCollision::collisionWithSprite() {
    if (!run_.roleHolderA || !run_.roleHolderB) return;
    const bool guide = GameData::getInstance()->guideMode;
    const float h = Director::getInstance()->getVisibleSize().height;
    const NodeList<GameSprite> spirits = run_.activeSpriteList(); // collecting edits the list
    for (const auto& spirit : spirits) {
        // A spirit and a block that spawned overlapping are pulled apart while still high up.
        for (const auto& block : run_.obstacleList()) {
            if (!touches(spirit, block)) continue;
            if (spirit->getPositionY() < block->getPositionY()) {
                if (block->getPositionY() > 0.8f * h)
                    block->setPositionY(block->getPositionY() + 1.5f * block->getContentSize().height);
            } else if (spirit->getPositionY() > 0.8f * h) {
                spirit->setPositionY(spirit->getPositionY() + 1.5f * spirit->getContentSize().height);
            }
        }
        if (touches(run_.roleHolderB, spirit)) {
            collectSpirit(spirit, false);
            if (guide) run_.newGuideEnd();
            return;
        }
        if (touches(run_.roleHolderA, spirit)) {
            collectSpirit(spirit, true);
            if (guide) {
                run_.newGuideEnd();
                return;
            }
        }
    }
}

void RunCollision::collectSpirit(GameSprite* spirit, bool byA) {
    auto keep = Ptr<GameSprite>::share(spirit);
    playSounds("hitSprite.mp3");
    run_.spawner().removeSpirit(spirit);
    collisionWithSprite(spirit);
    spirit->setAnchorPoint(Vec2(0.5f, 0.5f));
    auto flyAway =
        Sequence::create(MoveTo::create(0.5f, goalPoint()), FadeOut::create(0.1f), RemoveSelf::create());
    if (byA) flyAway->setTag(kTagSpiritFlyAway);
    spirit->runAction(flyAway);
}

void RunCollision::collisionWithSprite(GameSprite* spirit) {
    if (!spirit) return;
    GameData::getInstance()->score += kSpiritPoints;
    UserDefault* store = UserDefault::getInstance();
    // The collection only ever grows: a lower spirit scores but leaves the progress alone.
    if (store->getIntegerForKey(kKeyCollision, 0) < spirit->getMyTag())
        store->setIntegerForKey(kKeyCollision, spirit->getMyTag());
}

void RunCollision::setMyTimerControl(float) {
    comboLevel_ = 1;
    run_.unschedule(GameScene::kTimerControl);
}

void RunCollision::adjustPositionCollision(int who, GameObstacles* block) {
    run_.isDead = true;
    if (!block || !run_.roleHolderA || !run_.roleHolderB) return;
    GameRoles* hit = who == 1 ? run_.roleHolderA.get() : run_.roleHolderB.get();
    GameRoles* partner = who == 1 ? run_.roleHolderB.get() : run_.roleHolderA.get();
    const float push = block->getContentSize().width - kKnockSlack;
    const float halfWidth = 0.5f * Director::getInstance()->getVisibleSize().width;
    const bool onLeft = hit->getPositionX() < halfWidth;
    // Blocks of the outer lanes hit a flown-out monster head on: no knock sideways.
    if (onLeft ? block->getPositionX() < run_.spawnPoints[0].x - kOuterLaneMargin
               : block->getPositionX() > run_.spawnPoints[1].x + kOuterLaneMargin)
        return;
    if (hit->getPositionY() + hit->getContentSize().height <= block->getPositionY() + kSideHitDepth) return;
    const float dir = onLeft ? -1.0f : 1.0f;
    hit->setPositionX(hit->getPositionX() + dir * push);
    partner->setPositionX(partner->getPositionX() - dir * push);
}
