// The one-finger input: a left-half tap swaps the monsters, a right-half press flings them out until
// the finger is lifted.
#include "core/GameData.h"
#include "core/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "play/GameScene.h"
#include "play/MonsterIdle.h"

using namespace engine;

namespace {

// Flight time grows with distance, so the speed is constant: 500 points take 0.1 s, about 5000
// points a second.
constexpr float kFlySecondsPerPoint = 0.0002f;

bool isChangingOrFlying(const GameRoles* holder) {
    return holder->getActionByTag(GameRoles::kTagFly) || holder->getActionByTag(GameRoles::kTagChangeSide);
}

float screenCentreX() {
    return Director::getInstance()->getVisibleOrigin().x +
           0.5f * Director::getInstance()->getVisibleSize().width;
}

// The tag is how isChangingOrFlying sees a flight in progress and how roleBackPillar stops it.
void flyTo(GameRoles* holder, const Vec2& target) {
    auto move = MoveTo::create(holder->getPosition().distance(target) * kFlySecondsPerPoint, target);
    move->setTag(GameRoles::kTagFly);
    holder->runAction(move);
}

} // namespace

// A touch exactly on the half width counts as right.
bool GameScene::isOnRightHalf(const Vec2& location) {
    return !(location.x < 0.5f * Director::getInstance()->getVisibleSize().width);
}

// Returning true keeps the touch tracked, so onTouchEnded follows only a right-half press that was
// accepted.
bool GameScene::onTouchBegan(Touch* touch, Event*) {
    GameData* data = GameData::getInstance();
    // A long press cut short by leaving the application never produced its touch end.
    if (data->enteredBackground) {
        // Without this reset, the rolesOnPillar test below would refuse every touch outside the
        // guide.
        data->enteredBackground = false;
        rolesOnPillar = true;
    }
    if (isDead) return false;
    if (!newGuideClickCallBack(touch)) return false;
    if (isChangingOrFlying(roleHolderA)) return false;
    if (!rolesOnPillar && !data->guideMode) return false;
    if (!isOnRightHalf(touch->getLocation())) {
        shortPressCallBack();
        // The guide check above may have started this timer for a left tap too; with no touch end
        // to cancel it, it must be stopped here.
        unschedule(kTimerFlying);
        // Not tracked: a tap never snaps the monsters back.
        return false;
    }
    return longPressCallBack();
}

void GameScene::onTouchMoved(Touch*, Event*) {
    rolesOnPillar = false;
}

void GameScene::onTouchEnded(Touch*, Event*) {
    // Stopped before the death test, so a press lifted within the guide's one second never counts
    // as held, dead or not.
    unschedule(kTimerCheckTimer);
    if (isDead) return;
    unschedule(kTimerFlying);
    // Once the guide is finished, lifting the finger leaves the monsters out.
    if (!guideFinished) roleBackPillar();
}

bool GameScene::shortPressCallBack() {
    if (rolesOnPillar && !isDead && !roleHolderB->getActionByTag(GameRoles::kTagChangeSide)) {
        playSounds("move.mp3");
        clickChangePosition();
    }
    return false;
}

void GameScene::clickChangePosition() {
    // With a width of 640, A at x = 400 goes to rolePoints[0] and B to rolePoints[1], both
    // mirrored.
    if (roleHolderA->getPositionX() > 0.5f * Director::getInstance()->getVisibleSize().width) {
        roleHolderA->setScale(-1, 1);
        roleHolderA->changePositionActionA(2, rolePoints[0]);
        roleHolderB->setScale(-1, 1);
        roleHolderB->changePositionActionA(2, rolePoints[1]);
    } else {
        roleHolderA->changePositionActionA(1, rolePoints[1]);
        roleHolderA->setScale(1, 1);
        roleHolderB->setScale(1, 1);
        roleHolderB->changePositionActionA(1, rolePoints[0]);
    }
    // The squash waits for the length of the swap; roleBackPillar passes 0 because it places the
    // monsters at once.
    squashBodies(GameRoles::kChangeSideSeconds);
}

bool GameScene::longPressCallBack() {
    // Blocks further swaps until roleBackPillar sets it again.
    rolesOnPillar = false;
    if (isDead) return false;
    playSounds("fly.mp3");
    if (roleHolderA->getPositionX() < screenCentreX()) {
        flyTo(roleHolderA, flyPoints[0]);
        flyTo(roleHolderB, flyPoints[1]);
    } else {
        flyTo(roleHolderA, flyPoints[1]);
        flyTo(roleHolderB, flyPoints[0]);
    }
    return true;
}

// The flights are stopped first, or they would go on moving the holders after the snap. A's
// current x still tells its side in mid-flight, since each monster flies outwards on its own half.
void GameScene::roleBackPillar() {
    rolesOnPillar = true;
    roleHolderA->stopActionByTag(GameRoles::kTagFly);
    roleHolderB->stopActionByTag(GameRoles::kTagFly);
    if (roleHolderA->getPositionX() < screenCentreX()) {
        roleHolderA->setPosition(rolePoints[0]);
        roleHolderB->setPosition(rolePoints[1]);
    } else {
        roleHolderA->setPosition(rolePoints[1]);
        roleHolderB->setPosition(rolePoints[0]);
    }
    squashBodies(0);
}

void GameScene::squashBodies(float delay) {
    monster_idle::squashOnLanding(roleBodyA.get(), kBodyScale, delay);
    monster_idle::squashOnLanding(roleBodyB.get(), kBodyScale, delay);
}
