#pragma once
#include "engine/base/Geometry.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/NodeList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "play/GameObstacles.h"
#include "play/GameRoles.h"
#include "play/GameSprite.h"
#include "play/RunCollision.h"
#include "play/RunSpawner.h"
#include "scenery/RunEffects.h"
#include "scenery/RunScenery.h"
#include "scenery/RunWeather.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
}

/// The layer a run is played in. It owns all run state; its methods are split over several files by
/// concern (see the section comments), all sharing this one header.
///
/// The state that one concern alone writes lives in a part owned here with its state private: spawning
/// (RunSpawner), scenery (RunScenery), weather (RunWeather), effects (RunEffects) and collision
/// (RunCollision). The play layer keeps the method names the game calls as forwards to its parts; the
/// state dump and the tests read the parts through their accessors. What several concerns share (the
/// monsters, the trunk and lane points, the death, tutorial and achievement flags) stays here.
class GameScene : public engine::Layer {
public:
    template <class T = engine::Node> using NodeList = engine::NodeList<T>;
    using PointPair = std::array<engine::Vec2, 2>; ///< entry 0 left of the trunk, entry 1 right

    /// A scene holding a new play layer (the layer has tag kLayerTag in it).
    static engine::Ptr<engine::Scene> createScene();
    static engine::Ptr<GameScene> create();

    GameScene();
    ~GameScene() override;
    bool init() override;

    /// Tag of the play layer inside the scene made by createScene().
    static constexpr int kLayerTag = 1;

    // Z-orders on the play layer.
    static constexpr int kZBlocks = 4;
    static constexpr int kZRoles = 5;
    static constexpr int kZPillar = 6;
    static constexpr int kZHud = 7;
    static constexpr int kZSpirits = 8;
    static constexpr int kZDialogs = 100;
    static constexpr int kZGameOver = 101;
    static constexpr int kZGuideEnd = 150;
    /// The monsters' bodies are drawn at this scale in their holders.
    static constexpr float kBodyScale = 0.8f;
    /// Heights of the tutorial's hint bubbles and hands, as shares of the visible height.
    static constexpr float kGuideHintY = 0.05f;
    static constexpr float kGuideHandY = 0.145f;
    static constexpr int kZSpriteDialog = 10000;

    // Node tags other code looks up.
    static constexpr int kTagPauseItem = 25;
    static constexpr int kTagReviveDim = 1211;
    static constexpr int kTagReviveDialog = 1212;
    static constexpr int kTagWaveBlock = 9;
    static constexpr int kTagRidingSpirit = 11111;

    // ---- Trunk, lane points, spirits (GameScenePillar.cpp) ------------------------------------------
    engine::Ptr<engine::Sprite> pillar1, pillar2;
    PointPair rolePoints{}, flyPoints{}, spawnPoints{}, flySpawnPoints{};
    int flowerKind = 1;

    void initPillar();
    void pillarMove();
    void initFlowerOnPillars(int piece);
    /// The seven spirits of a scene over its two panels (the scene builders call it).
    void initSprite(int first, engine::Node* lowerPanel, engine::Node* upperPanel) {
        scenery_.placeSpirits(first, lowerPanel, upperPanel);
    }

    // ---- Monsters (GameScene.cpp: initRoles) --------------------------------------------------------
    engine::Ptr<GameRoles> roleHolderA, roleHolderB;
    engine::Ptr<GameRoles> roleBodyA, roleBodyB;
    engine::Ptr<engine::Sprite> roleBaseA, roleBaseB;

    /// Mode 1 builds the pair for the start of a run, mode 0 half a screen low for a revive.
    void initRoles(int mode);

    // ---- Input and lane changes (GameSceneInput.cpp) -------------------------------------------------
    bool rolesOnPillar = true;

    /// Which half a touch is on, in the run and in the tutorial alike: the midline belongs to the right.
    static bool isOnRightHalf(const engine::Vec2& location);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool shortPressCallBack();
    void clickChangePosition();
    bool longPressCallBack();
    void roleBackPillar();
    /// Both bodies squash as they land, `delay` seconds from now (their holders stay as they are).
    void squashBodies(float delay);

    // ---- Blocks and spawning (RunSpawner.cpp) --------------------------------------------------------
    RunSpawner& spawner() { return spawner_; }
    const RunSpawner& spawner() const { return spawner_; }
    /// The blocks in play; a block leaves play by leaving this list.
    const NodeList<GameObstacles>& obstacleList() const { return spawner_.blocks(); }
    /// Spirits that have scrolled onto the screen: from then on they fall with the blocks and can be caught.
    const NodeList<GameSprite>& activeSpriteList() const { return spawner_.spirits(); }
    /// The inner block whose fall triggers the next one, while it is in play.
    GameObstacles* pacerBlock() const { return spawner_.pacerBlock(); }

    void initObstacles(int type) { spawner_.spawn(type); }
    void createTeShuFangKuai() { spawner_.drawFlyRows(); }
    void createLeftAndRightFangKuai(int side, int kind, GameObstacles* main) {
        spawner_.addWaveCompanion(side, kind, main);
    }
    void initObstaclesAgin() { spawner_.addWaveRow(); }
    void controlCreateObstacles() { spawner_.continueChain(); }
    void obstaclesMove() { spawner_.fall(); }
    // setMyTimerCreateObs, the wave timer, lives with the other timers below.

    // ---- Scenery and speed steps (scenery/RunScenery.cpp) -------------------------------------------
    RunScenery& scenery() { return scenery_; }
    const RunScenery& scenery() const { return scenery_; }
    /// How much faster than at the start the run moves.
    float speedFactor() const { return scenery_.progress().speedFactor; }

    void initBackground() { scenery_.build(1); }
    void initBackgroundTwo() { scenery_.build(2); }
    void initBackgroundThree() { scenery_.build(3); }
    void initBackgroundFour() { scenery_.build(4); }
    void initBackgroundFive() { scenery_.build(5); }
    void initBackgroundSix() { scenery_.build(6); }
    void backgroundMove() { scenery_.scroll(); }
    void controlBackgroundTwo() { scenery_.checkPanels(); }

    // ---- Weather (scenery/RunWeather.cpp) -----------------------------------------------------------
    const RunWeather& weather() const { return weather_; }

    void createRain() { weather_.addWave(WeatherKind::Rain); }
    void createSnow() { weather_.addWave(WeatherKind::Snow); }
    void createMeteor() { weather_.addWave(WeatherKind::Meteor); }
    void setMyTimerCreateRain(float) { createRain(); }
    void setMyTimerCreateSnow(float) { createSnow(); }
    void setMyTimerCreateMeteor(float) { createMeteor(); }
    void rainMove() { weather_.move(WeatherKind::Rain); }
    void snowMove() { weather_.move(WeatherKind::Snow); }
    void meteorMove() { weather_.move(WeatherKind::Meteor); }
    /// Starts the timer of one weather (0 rain, 1 snow, 2 meteors) and stops the others.
    void startWeather(int kind) { weather_.start(kind); }
    /// Starts the current weather's timer again (a death stops every timer; a revive restarts it).
    void resumeWeather() { weather_.resume(); }

    // ---- Collision and scoring (RunCollision.cpp) ----------------------------------------------------
    const RunCollision& collision() const { return collision_; }

    void checkcollision() { collision_.checkcollision(); }
    void collisionCallBack(GameObstacles* block) { collision_.collisionCallBack(block); }
    void playCollisionSounds() { collision_.playCollisionSounds(); }
    void addScore(engine::Node* node) { collision_.addScore(node); }
    void goalAction(engine::Sprite* ripple) { collision_.goalAction(ripple); }
    /// Spirit handling of a moving frame: collects every on-screen spirit a monster touches.
    void collisionWithSprite() { collision_.collisionWithSprite(); }
    /// Scores one collected spirit and raises the stored collection progress.
    void collisionWithSprite(GameSprite* spirit) { collision_.collisionWithSprite(spirit); }
    void adjustPositionCollision(int who, GameObstacles* block) {
        collision_.adjustPositionCollision(who, block);
    }
    /// One monster touching one block: eat, tutorial freeze, or death.
    void handleBlockContact(GameRoles* role, GameObstacles* block) {
        collision_.handleBlockContact(role, block);
    }
    /// Takes a touched spirit off the screen list, scores it and flies it to the goal icon.
    void collectSpirit(GameSprite* spirit, bool byA) { collision_.collectSpirit(spirit, byA); }
    void setMyTimerControl(float dt) { collision_.setMyTimerControl(dt); }

    // ---- Death, revival, end of run and the pause button --------------------------------------------
    bool isDead = false;
    bool reviveUsed = false;
    int collisionAtStart = 0;

    void roleDeathAction();
    void delayAction();
    void shareGetLife();
    void noShareGameOver();
    void shareSuccessCallBack();
    void gameCollection();
    void gameOverCallBack();
    void shareSuccessCallBackA();
    void roleMoveThePosition();
    void relifeEffect();
    /// The pause button (tag 25) and the tutorial end panel's buttons (tags 39, 40).
    void menuCallBack(engine::Node* sender);
    void screenShoot(const std::string& fileName, engine::Node* node);
    void playSoundsFall();

    // ---- Trails, hit bursts, new-best celebration (scenery/RunEffects.cpp) ---------------------------
    RunEffects& effects() { return effects_; }
    const RunEffects& effects() const { return effects_; }
    /// Scales the run's motion: the celebration's slow motion, the revive's rush.
    float motionScale() const { return effects_.motionScale(); }

    void setMyTimerCreateAction(float dt);
    void obstaclesTailAction() { effects_.blockTrails(); }
    void rolesTailAction() { effects_.monsterTrails(); }
    /// Kind 1 is the burst of an eaten block; there is no other.
    void collsionEffect(int, engine::Sprite* obstacle, int kind) {
        if (kind == 1) effects_.burstAt(obstacle);
    }
    void endSounds() { effects_.nextFireworks(); }

    // ---- Achievements -------------------------------------------------------------------------------
    int acheTopScore = 0, acheAllScore = 0, acheDeathCount = 0, acheCollision = 0;
    engine::Ptr<engine::Sprite> acheBanner;
    engine::Label* acheBannerLabel = nullptr; ///< child of acheBanner

    void saveAcheBeforeGame();
    void AcheActionOutAndIn();
    void acheCheck();
    void acheCheck2();
    void AcheAction(int n);
    void disPlayAcheFinish();

    // ---- In-run tutorial ----------------------------------------------------------------------------
    engine::Ptr<engine::Sprite> tapHint, tapHand, longPressHint, longPressHand;
    int guideTapCount = 0;
    bool guideLongPressDone = false;
    int guideStage = 0;
    bool guideCanResume = true;
    bool guideWaveStarted = false;
    /// The tutorial wave's first block, while it is in play.
    GameObstacles* guideBlock() const { return spawner_.guideBlock(); }
    bool guideWaveFrozen = false;
    int guideSwapSeen = 0;
    bool guideJudgeArmed = true;
    bool guideJudged = false;
    bool guideFinished = false;

    /// Set-up: the four hint pictures (tutorial runs only).
    void initGuideHints();
    /// The tutorial's part of the frame step: the wave freeze and hiding the long-press hints.
    void guideFrameChecks();
    /// Asked first by the touch-began handler; true outside the tutorial.
    bool newGuideClickCallBack(engine::Touch* touch);
    void setMyTimerCheckTimer(float dt);
    void delayOpenUpdateClick();
    void judgePosition();
    void setMyTimerFlying(float dt);
    void hideSpriteAndOpenUpdate();
    void setMyTimerCallBackMenu(float dt);
    void newGuideEnd();

    // ---- Set-up, frame step and timers (GameScene.cpp) ----------------------------------------------
    engine::Label* scoreLabel = nullptr; ///< child of this layer
    bool isRunning = false;

    void initData();
    /// Refreshes the daily revive offer when the calendar day changed since the last play scene.
    void isTheSameDay();
    /// The frame step; scheduled with scheduleUpdate() and stopped with unscheduleUpdate().
    void update(float dt) override;
    void moveDown();
    void openUpdate();
    void setMyTimerCreateObs(float dt);
    void setMyTimerOpenUpdate(float dt);
    /// (Re)starts the trail and wave timers; an already running one only takes the interval again.
    void scheduleRunTimers();
    /// Shows the score; from 1000 on the label is drawn smaller so four digits fit the goal icon.
    void refreshScoreLabel();

    /// Keys of the repeating timers: each is its callback's name.
    static constexpr const char* kTimerCreateAction = "setMyTimerCreateAction";
    static constexpr const char* kTimerCreateObs = "setMyTimerCreateObs";
    static constexpr const char* kTimerOpenUpdate = "setMyTimerOpenUpdate";
    static constexpr const char* kTimerControl = "setMyTimerControl";
    static constexpr const char* kTimerCreateRain = "setMyTimerCreateRain";
    static constexpr const char* kTimerCreateSnow = "setMyTimerCreateSnow";
    static constexpr const char* kTimerCreateMeteor = "setMyTimerCreateMeteor";
    static constexpr const char* kTimerFlying = "setMyTimerFlying";
    static constexpr const char* kTimerCheckTimer = "setMyTimerCheckTimer";
    static constexpr const char* kTimerCallBackMenu = "setMyTimerCallBackMenu";

    /// The pause button in the upper right corner (item tag 25).
    void initPauseButton();

    /// Runs a delay followed by a call on this layer (the game's way of doing something later).
    void runDelayed(float seconds, std::function<void()> then);

private:
    RunWeather weather_{*this};
    RunEffects effects_{*this};
    RunScenery scenery_{*this};
    RunSpawner spawner_{*this};
    RunCollision collision_{*this};
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Ptr<engine::Sprite> goalIcon_;
};
