// Construction, set-up, the frame step and the timers of the play layer.
#include "play/GameScene.h"

#include "core/ColorIndex.h"
#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/UserDefault.h"
#include "play/MonsterIdle.h"
#include "scenery/SceneBuilders.h"

#include <ctime>

using namespace engine;

namespace {

constexpr float kTrailInterval = 0.45f;
constexpr float kWaveInterval = 6.0f;
constexpr float kStartDelaySeconds = 1.0f;
// A score of 999 is still drawn at full size, 1000 at 0.8.
constexpr int kScoreSmallFrom = 1000;
constexpr float kScoreSmallScale = 0.8f;

// The notifications the play layer listens to, all without an object filter.
constexpr const char* kNoteGameOver = "MESSAGE_GAMEOVER";
constexpr const char* kNoteCollection = "MESSAGE_COLLECTION";
constexpr const char* kNoteDie = "MESSAGE_DIE";
constexpr const char* kNoteShareSuccess = "SHARE_SUCCESSFUL_NOTIFICATION";
constexpr const char* kNoteBackground = "DIDENTER_BACKGROUND_NOTIFICATION";

} // namespace

// Wraps a new play layer in a scene, tagged so other code can find it; null if either part could
// not be made.
Ptr<Scene> GameScene::createScene() {
    auto scene = Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->setBackdropColor(sceneSkyColor(1));
    scene->addChild(layer, 0, kLayerTag);
    return scene;
}

Ptr<GameScene> GameScene::create() {
    return makeInit<GameScene>();
}

GameScene::GameScene() {
    GameData* data = GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    // The low three bits give 0 to 7, so the kind is 1 to 8.
    flowerKind = static_cast<int>(rand32() & 7) + 1;
    store->setIntegerForKey(kKeyFirstGameScene, 1);
    // Both flags live in the shared GameData and would otherwise carry over from the previous run.
    data->menuLocked = 0;
    data->shareReviveRequested = 0;
    saveAcheBeforeGame();
}

// The observers registered in init capture this layer, so each must go before the layer does. A
// notification added there needs its name in this list as well.
GameScene::~GameScene() {
    NotificationCenter* nc = NotificationCenter::getInstance();
    for (const char* name : {kNoteGameOver, kNoteCollection, kNoteDie, kNoteShareSuccess, kNoteBackground})
        nc->removeObserver(this, name);
}

// Sets up music, touch and notifications, then leaves the run itself to initData. That returns
// nothing, so success is judged by whether the trunk and monsters exist.
bool GameScene::init() {
    if (!Layer::init()) return false;
    AcheActionOutAndIn();
    if (GameData::getInstance()->musicOn)
        AudioEngine::getInstance()->playBackgroundMusic("bgSound.mp3", true);
    else
        AudioEngine::getInstance()->pauseBackgroundMusic();

    touchListener_ = EventListenerTouchOneByOne::create();
    // A touch accepted by onTouchBegan goes no further to listeners behind this layer.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                         this);

    NotificationCenter* nc = NotificationCenter::getInstance();
    nc->addObserver(this, kNoteGameOver, [this](Ref*) { gameOverCallBack(); });
    nc->addObserver(this, kNoteCollection, [this](Ref*) { gameCollection(); });
    nc->addObserver(this, kNoteDie, [this](Ref*) { noShareGameOver(); });
    // Leaving the application to share counts as having shared.
    nc->addObserver(this, kNoteShareSuccess, [this](Ref*) { shareSuccessCallBack(); });
    nc->addObserver(this, kNoteBackground, [this](Ref*) { shareSuccessCallBack(); });

    initData();
    // Without its trunk and monsters there is no run to play.
    return pillar1 && pillar2 && roleHolderA && roleHolderB;
}

// Builds the run in dependency order, then starts its clocks. initRoles places the monsters at
// rolePoints, so those must be filled by the time it is called. Motion begins only when openUpdate
// sets isRunning, one second later.
void GameScene::initData() {
    GameData* data = GameData::getInstance();
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 o = d->getVisibleOrigin();

    data->score = 0;
    weather_.forgetDrops();
    isTheSameDay();

    initPillar();
    initBackground();
    initRoles(1);
    initObstacles(1);
    // Keeps the stored count as it stood before this run, so later code can compare against it.
    collisionAtStart = UserDefault::getInstance()->getIntegerForKey(kKeyCollision, 0);

    const Vec2 goalAt(o.x + 0.15f * vs.width, o.y + 0.92f * vs.height);
    goalIcon_ = Sprite::createWithSpriteFrameName("goal_00.png");
    goalIcon_->setPosition(goalAt);
    addChild(goalIcon_, kZHud);

    auto label =
        Label::createWithSystemFont("0", "Arial", 40, Size(), TextHAlignment::Center, TextVAlignment::Center);
    label->setColor(Color3B::WHITE);
    label->setPosition(goalAt);
    addChild(label, kZHud);
    // A plain pointer is enough, as the layer holds the label as its child.
    scoreLabel = label.get();
    refreshScoreLabel();

    initPauseButton();

    if (data->guideMode) initGuideHints();
    // Frames are stepped from here on, but update returns before any movement while isRunning is
    // false.
    scheduleUpdate();
    runDelayed(kStartDelaySeconds, [this] { openUpdate(); });
    scheduleRunTimers();
    // In the tutorial the trail and wave timers just started are dropped again. openUpdate does
    // nothing there either, so the world stands still until the tutorial starts it.
    if (data->guideMode) unscheduleAllCallbacks();
}

void GameScene::isTheSameDay() {
    std::tm day = localTime(wallTime());
    // With the time zeroed, every moment of a day gives the same text: 14:35:07 and 20:10:00 both
    // end in 00:00:00. A plain string comparison then tells whether the day changed.
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    char text[256];
    // strftime returns 0 when the text does not fit, and the stored day and offer are then left
    // alone.
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &day) == 0) return;
    UserDefault* store = UserDefault::getInstance();
    if (store->getStringForKey(kKeyShowRateDay, "") == text) return;
    // Reached only when the stored day differs, so the offer is renewed once a day and not with
    // every new run.
    store->setIntegerForKey(kKeyFileShare, 1);
    store->setStringForKey(kKeyShowRateDay, text);
}

void GameScene::initRoles(int mode) {
    GameData* data = GameData::getInstance();
    const float halfScreen = 0.5f * Director::getInstance()->getVisibleSize().height;
    // Subtracted from the lane points below. With a visible height of 960, a revive starts the
    // pair 480 lower, while mode 1 uses the points as they are.
    const Vec2 lowered(0, mode == 1 ? 0.0f : halfScreen);

    auto holderA = GameRoles::create(10);
    auto bodyA = GameRoles::create(data->roleColorA);
    auto holderB = GameRoles::create(10);
    auto bodyB = GameRoles::create(data->roleColorB);
    // All four are checked before a member is assigned, so a failure never leaves half a pair. At
    // the start of a run the holders then stay null and init fails.
    if (!holderA || !bodyA || !holderB || !bodyB) {
        log("GameScene: the monsters' frames are missing");
        return;
    }

    // A clings to the trunk's right edge with its lower-left corner; its body is turned to face the trunk.
    roleHolderA = holderA;
    roleHolderA->setFlippedX(true);
    roleHolderA->setMyTag(data->roleColorA);
    roleHolderA->setAnchorPoint(Vec2(0, 0));
    roleHolderA->setPosition(rolePoints[1] - lowered);
    addChild(roleHolderA, kZRoles);
    const Size ha = roleHolderA->getContentSize();

    roleBodyA = bodyA;
    roleBodyA->setScale(kBodyScale);
    // A vertical flip plus a half turn adds up to a left-right mirror. The turn goes about the
    // anchor on the body's right edge, so the body reaches rightwards from the holder's left edge,
    // away from the trunk.
    roleBodyA->setFlippedY(true);
    roleBodyA->setRotation(180);
    // The body carries the colour too, because immortalAction picks the sign from the tag of the
    // node it runs on.
    roleBodyA->setMyTag(data->roleColorA);
    roleBodyA->allAction(roleHolderA->getMyTag());
    roleBodyA->setAnchorPoint(Vec2(1, 0.5f));
    roleBodyA->setPosition(Vec2(0, 0.4f * ha.height));
    roleHolderA->addChild(roleBodyA, kZRoles);

    roleBaseA = Sprite::createWithSpriteFrameName("dibu.png");
    roleBaseA->setFlippedX(true);
    roleBaseA->setScale(0.8f);
    setMyColor(roleBaseA, roleHolderA->getMyTag());
    roleBaseA->setPosition(Vec2(0, 0.4f * ha.height));
    roleHolderA->addChild(roleBaseA);

    // B clings to the left edge with its lower-right corner.
    roleHolderB = holderB;
    roleHolderB->setMyTag(data->roleColorB);
    roleHolderB->setAnchorPoint(Vec2(1, 0));
    roleHolderB->setPosition(rolePoints[0] - lowered);
    addChild(roleHolderB, kZRoles);
    const Size hb = roleHolderB->getContentSize();

    roleBodyB = bodyB;
    roleBodyB->setScale(kBodyScale);
    roleBodyB->setMyTag(data->roleColorB);
    roleBodyB->allAction(roleHolderB->getMyTag());
    roleBodyB->setAnchorPoint(Vec2(1, 0.5f));
    // B needs no turn: its right edge lies on the holder's right edge, against the trunk, and the
    // body reaches left.
    roleBodyB->setPosition(Vec2(hb.width, 0.4f * hb.height));
    roleHolderB->addChild(roleBodyB, kZRoles);

    roleBaseB = Sprite::createWithSpriteFrameName("dibu.png");
    roleBaseB->setScale(0.8f);
    setMyColor(roleBaseB, roleBodyB->getMyTag());
    roleBaseB->setPosition(Vec2(hb.width, 0.4f * hb.height));
    roleHolderB->addChild(roleBaseB);

    monster_idle::breathe(roleBodyA.get(), kBodyScale);
    monster_idle::breathe(roleBodyB.get(), kBodyScale);
    // out of step, so the two never blink together
    monster_idle::blink(roleBodyA.get(), roleBodyA->getMyTag(), 0.0f);
    monster_idle::blink(roleBodyB.get(), roleBodyB->getMyTag(), 1.3f);
}

// One frame of the run. Achievements, the new-best watch and the tutorial checks come before the
// isRunning test, so they go on while the world stands still. After it, everything moves first and
// contacts are tested afterwards, against the positions of this same frame.
void GameScene::update(float) {
    GameData* data = GameData::getInstance();
    acheCheck();
    effects_.watchForNewBest(data->score, UserDefault::getInstance()->getIntegerForKey(kKeyTopScore, 0));
    guideFrameChecks();
    if (!isRunning) return;
    moveDown();
    // The tutorial brings its own wave, so the chain of inner blocks stays off there even if the
    // spawner allows it.
    if (spawner_.state().spawnInnerBlocks && !data->guideMode) controlCreateObstacles();
    checkcollision();
    controlBackgroundTwo();
    // Comes after checkcollision, so points for a block eaten in this frame show at once.
    refreshScoreLabel();
    rainMove();
    snowMove();
    meteorMove();
    collisionWithSprite();
}

void GameScene::moveDown() {
    pillarMove();
    obstaclesMove();
    backgroundMove();
}

void GameScene::refreshScoreLabel() {
    if (!scoreLabel) return;
    const int score = GameData::getInstance()->score;
    scoreLabel->setString(std::to_string(score));
    // The scale is only ever reduced here; a new run starts with a new label at full size.
    if (score >= kScoreSmallFrom) scoreLabel->setScale(kScoreSmallScale);
}

void GameScene::openUpdate() {
    // In the tutorial the start delay still runs out, but leaves the run stopped.
    if (!GameData::getInstance()->guideMode) isRunning = true;
}

void GameScene::scheduleRunTimers() {
    // The key names the timer, so it can be stopped or rescheduled on its own.
    schedule([this](float dt) { setMyTimerCreateAction(dt); }, kTrailInterval, kTimerCreateAction);
    schedule([this](float dt) { setMyTimerCreateObs(dt); }, kWaveInterval, kTimerCreateObs);
}

void GameScene::setMyTimerCreateAction(float) {
    obstaclesTailAction();
    rolesTailAction();
}

void GameScene::setMyTimerCreateObs(float) {
    spawner_.startWave();
}

// Brings back the trail and wave timers, the weather timer and the frame step together. It leaves
// isRunning alone, so movement also depends on that flag.
void GameScene::setMyTimerOpenUpdate(float) {
    scheduleRunTimers();
    resumeWeather();
    scheduleUpdate();
}

// The wait is an untagged action on this layer, so it has no key or tag to cancel it by. A
// callback that may come too late must check the state itself, as openUpdate does with guideMode.
void GameScene::runDelayed(float seconds, std::function<void()> then) {
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then))));
}

void GameScene::initPauseButton() {
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    // Two sprites of the same picture, because the item takes a separate node for each of its
    // states.
    auto normal = Sprite::createWithSpriteFrameName("zanting.png");
    auto selected = Sprite::createWithSpriteFrameName("zanting.png");
    auto item = MenuItemSprite::create(normal, selected, [this](MenuItem* sender) { menuCallBack(sender); });
    // menuCallBack also serves the buttons of the tutorial's end panel, and the tag tells them
    // apart.
    item->setTag(kTagPauseItem);
    // A run's only button: Enter or a pad's Start pauses, as the continue button is the pause screen's.
    item->setMainButton(true);
    auto menu = Menu::createWithItem(item);
    menu->setPosition(Vec2(o.x + 0.87f * vs.width, o.y + 0.93f * vs.height));
    addChild(menu, kZHud);
}
