#pragma once
#include "engine/base/Geometry.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/NodeList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "play/BlockRef.h"
#include "play/GameObstacles.h"
#include "play/GameRoles.h"
#include "play/GameSprite.h"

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
/// Run state is public on purpose: the play code of every concern, the frame tests and the state dump
/// read it directly, the way the rest of the game reads GameData.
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
    void initSprite(int first, engine::Node* lowerPanel, engine::Node* upperPanel);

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

    // ---- Blocks and spawning ------------------------------------------------------------------------
    /// The blocks in play; a block leaves play by leaving this list.
    NodeList<GameObstacles> obstacleList;
    /// The inner block whose fall triggers the next one, while it is in play.
    GameObstacles* pacerBlock() const { return pacer_.in(obstacleList); }
    int nextSpawnY = 0;
    int spawnCount = 0;
    int innerBlockCount = 0;
    bool spawnInnerBlocks = true;
    bool waveSpecialAllowed = false;
    int waveLength = 0, waveRow = 0, waveParity = 0;
    int waveColorRight = 0, waveColorLeft = 0;
    int flyRowFirst = 1, flyRowLast = 1, flyRowMiddle = 1;

    void initObstacles(int type);
    void createTeShuFangKuai();
    void createLeftAndRightFangKuai(int side, int kind, GameObstacles* main);
    void initObstaclesAgin();
    void controlCreateObstacles();
    void obstaclesMove();
    // setMyTimerCreateObs, the wave timer, lives with the other timers below.

    // ---- Scenery and speed steps --------------------------------------------------------------------
    float speedFactor = 1.0f;
    int speedStage = 0;
    std::array<bool, 5> sceneBuilt{}; ///< scenes 2..6
    bool secondSceneReached = false;
    bool specialSpiritPlaced = false;
    NodeList<> sceneryList;
    /// Spirits that have scrolled onto the screen: from then on they fall with the blocks and can be caught.
    NodeList<GameSprite> activeSpriteList;

    void initBackground();
    void initBackgroundTwo();
    void initBackgroundThree();
    void initBackgroundFour();
    void initBackgroundFive();
    void initBackgroundSix();
    void backgroundMove();
    void controlBackgroundTwo();

    // ---- Weather ------------------------------------------------------------------------------------
    NodeList<engine::Sprite> rainList, snowList, meteorList;

    void createRain();
    void createSnow();
    void createMeteor();
    void setMyTimerCreateRain(float dt);
    void setMyTimerCreateSnow(float dt);
    void setMyTimerCreateMeteor(float dt);
    void rainMove();
    void snowMove();
    void meteorMove();
    /// Starts the timer of one weather (0 rain, 1 snow, 2 meteors) and stops the others; the weather
    /// runs until the next scene's build changes it.
    void startWeather(int kind);
    /// Starts the current weather's timer again (a death stops every timer; a revive restarts it).
    void resumeWeather();
    int currentWeather = -1; ///< the weather started last, -1 before any

    // ---- Collision and scoring ----------------------------------------------------------------------
    int comboLevel = 1;

    void checkcollision();
    void collisionCallBack(GameObstacles* block);
    void playCollisionSounds();
    void addScore(engine::Node* node);
    void goalAction(engine::Sprite* ripple);
    /// Spirit handling of a moving frame: collects every on-screen spirit a monster touches.
    void collisionWithSprite();
    /// Scores one collected spirit and raises the stored collection progress.
    void collisionWithSprite(GameSprite* spirit);
    void adjustPositionCollision(int who, GameObstacles* block);
    /// One monster touching one block: eat, tutorial freeze, or death.
    void handleBlockContact(GameRoles* role, GameObstacles* block);
    /// Takes a touched spirit off the screen list, scores it and flies it to the goal icon.
    void collectSpirit(GameSprite* spirit, bool byA);
    /// The chime reset (body with the other timers in GameScene.cpp).
    void setMyTimerControl(float dt);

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

    // ---- Trails, hit bursts, new-best celebration ---------------------------------------------------
    float motionScale = 1.0f;
    int startBest = 0;
    bool celebrated = false;
    int celebrationStep = 0;

    void setMyTimerCreateAction(float dt);
    void obstaclesTailAction();
    void rolesTailAction();
    void collsionEffect(int unused, engine::Sprite* obstacle, int kind);
    void endSounds();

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
    GameObstacles* guideBlock() const { return guideBlock_.in(obstacleList); }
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
    BlockRef pacer_, lastWaveBlock_, guideBlock_;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Ptr<engine::Sprite> goalIcon_;
};
