#include "BenchGame.h"

#include "app/AppDelegate.h"
#include "core/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/backend/AudioDevice.h"
#include "engine/backend/Platform.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/RenderQueue.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "play/GameObstacles.h"
#include "play/GameRoles.h"
#include "play/GameScene.h"
#include "play/GameSprite.h"
#include "scenery/SceneBuilders.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace engine;

namespace bench {

namespace {

constexpr float kStep = 1.0f / 60;
// Frames the run goes before the wave and the spirits join: long enough for the trails to be at their
// full length (a puff lives 2 s) and for the meteor timer to have sent a wave of its own.
constexpr int kRunInFrames = 120;
// Frames from the wave's start until its first rows are on screen.
constexpr int kWaveSettleFrames = 30;
// Spirits of the last scene's range, spread over the two lanes and two screens above.
constexpr int kFirstSpirit = 29;
constexpr int kSpiritCount = 7;
// Share of the last scene's lower panel that has already passed below the screen.
constexpr float kLowerPanelBelowScreen = 0.3f;

bool gPlatformUp = false;
uint64_t gHeavyRuns = 0;
GameScene* gHeavyPlay = nullptr;
bool gVideoUp = false;
bool gBooted = false;
Target gTarget = Target::Null;

void prepareServicesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    FileUtils* fu = FileUtils::getInstance();
    fu->setWritablePath(benchDataDir());
    fu->setAssetRoot(assetRoot());
    fu->setSearchPaths({"res", "sound", "fonts", "image"});
    AudioEngine::getInstance()->setDevice(createNullAudioDevice());
}

// A run that has come this far shows the endless last scene: the scenery built so far (the first
// scene's and the fifth's, riding spirits included) has scrolled away, and the sixth scene, built where
// the run builds it, has scrolled down until its lower panel fills the screen from below.
void showLastScene(GameScene& play) {
    play.scenery().removeAll();
    play.initBackgroundSix();
    Node* lower = play.getChildByTag(SceneTags::kSixLowerPanel);
    if (!lower) return;
    const float bottom = lower->getPositionY() -
                         lower->getAnchorPoint().y * lower->getContentSize().height * lower->getScaleY();
    const float shift = bottom - (Director::getInstance()->getVisibleOrigin().y -
                                  kLowerPanelBelowScreen * lower->getContentSize().height);
    for (const Ptr<Node>& node : play.scenery().nodes())
        node->setPositionY(node->getPositionY() - shift);
}

} // namespace

const std::string& benchDataDir() {
    static const std::string dir = [] {
        char templ[] = "/tmp/brumblet-bench-XXXXXX";
        const char* made = mkdtemp(templ);
        return made ? std::string(made) + "/" : std::string("/tmp/");
    }();
    return dir;
}

std::string assetRoot() {
    const char* env = std::getenv("BRUMBLET_ASSETS");
    return env && *env ? std::string(env) : std::string(BRUMBLET_ASSET_DIR);
}

std::vector<std::string> atlasImagePaths() {
    std::vector<std::string> out;
    for (const std::string& plist : AppDelegate::atlasFiles())
        out.push_back(assetRoot() + "/res/" + plist.substr(0, plist.rfind('.')) + ".png");
    return out;
}

size_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

std::unique_ptr<RenderBackend> makeBackend(Target target, std::string& why) {
    if (!gPlatformUp || (target == Target::Window && !gVideoUp)) {
        const bool video = target == Target::Window;
        if (video && !std::getenv("DISPLAY")) {
            why = "no DISPLAY: start Xvfb (see bench/README.md)";
            return nullptr;
        }
        if (!initPlatform(video)) {
            why = "SDL would not start";
            return nullptr;
        }
        gPlatformUp = true;
        gVideoUp = gVideoUp || video;
    }
    std::unique_ptr<RenderBackend> b;
    switch (target) {
    case Target::Null:
        b = createNullBackend(kWidth, kHeight);
        break;
    case Target::Software:
        b = createOffscreenBackend(kWidth, kHeight);
        break;
    case Target::Window:
        b = createWindowBackend("Brumblet bench", kWidth, kHeight, false, false);
        break;
    }
    if (!b) why = "the backend could not be created";
    return b;
}

bool bootGame(Target target, std::string& why) {
    if (gBooted && gTarget == target) return true;
    prepareServicesOnce();
    Director::resetInstance();
    gHeavyPlay = nullptr;
    gBooted = false;
    auto backend = makeBackend(target, why);
    if (!backend) return false;
    Director* d = Director::getInstance();
    d->setLanguageCode("en");
    d->setRenderBackend(std::move(backend));
    d->setDesignResolutionSize(680.4f, 1209.6f);
    AppDelegate::loadResoures();
    gBooted = true;
    gTarget = target;
    return true;
}

void resetGame() {
    gHeavyPlay = nullptr;
    Director::resetInstance();
    gBooted = false;
}

uint64_t heavyRunCount() {
    return gHeavyRuns;
}

GameScene* heavyPlay() {
    return gHeavyPlay;
}

GameScene* startHeavyRun(uint64_t seed) {
    ++gHeavyRuns;
    gHeavyPlay = nullptr;
    Director* d = Director::getInstance();
    GameData::getInstance()->resetToDefaults();
    seedRandom(seed);
    auto scene = GameScene::createScene();
    if (!scene) return nullptr;
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    d->step(kStep);
    auto* play = static_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
    if (!play) return nullptr;

    play->isRunning = true;
    RunScenery::Progress progress = play->scenery().progress();
    progress.secondSceneReached = true;
    progress.sceneBuilt.fill(true);
    play->scenery().setProgress(progress);
    play->initBackgroundFive();
    showLastScene(*play);
    progress = play->scenery().progress();
    progress.speedStage = 5;
    progress.speedFactor = 1.7f;
    play->scenery().setProgress(progress);

    auto rush = RepeatForever::create(DelayTime::create(1.0f));
    rush->setTag(GameRoles::kTagReviveRush);
    play->roleHolderA->runAction(rush);

    // The scene's set-up started the trail timer and scene 5 the meteor timer; the first meteor wave
    // comes now instead of a second later, so stars are falling from the start.
    play->createMeteor();
    stepFrames(kRunInFrames);

    const float h = d->getVisibleSize().height;
    for (int k = 0; k < kSpiritCount; ++k) {
        auto spirit = GameSprite::create(kFirstSpirit + k);
        if (!spirit) continue;
        const bool right = k % 2 == 0;
        spirit->setMyTag(kFirstSpirit + k);
        spirit->swingAction(kFirstSpirit + k);
        spirit->setAnchorPoint(right ? Vec2(0, 0) : Vec2(1, 0));
        spirit->setPosition(Vec2(play->spawnPoints[right ? 1 : 0].x, (0.6f + 0.3f * float(k)) * h));
        play->addChild(spirit, GameScene::kZSpirits);
        play->spawner().addSpirit(spirit);
    }

    play->setMyTimerCreateObs(0);
    stepFrames(kWaveSettleFrames);
    gHeavyPlay = play;
    return play;
}

void stepFrames(int n) {
    Director* d = Director::getInstance();
    for (int i = 0; i < n; ++i)
        d->step(kStep);
}

HeavyContents heavyContents(const GameScene& play) {
    HeavyContents c;
    // Trail puffs are blocks of the puff kind hung under the block or monster body they trail.
    auto puffsUnder = [](const Node* parent) {
        size_t n = 0;
        if (parent)
            for (const Ptr<Node>& child : parent->getChildren())
                if (dynamic_cast<const GameObstacles*>(child.get())) ++n;
        return n;
    };
    for (const Ptr<GameObstacles>& block : play.obstacleList()) {
        c.trailPuffs += puffsUnder(block.get());
        ++c.blocks;
    }
    c.trailPuffs += puffsUnder(play.roleBodyA.get()) + puffsUnder(play.roleBodyB.get());
    c.meteors = play.weather().drops(WeatherKind::Meteor).size();
    c.spirits = play.activeSpriteList().size();
    return c;
}

void frameShape(size_t& quads, size_t& batches) {
    RenderQueue q;
    Director::getInstance()->visitScene(q);
    quads = q.quadCount();
    batches = q.batchCount();
}

} // namespace bench
