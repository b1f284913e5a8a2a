// The six background scenes of a run: building them, scrolling them, and the speed steps and weather
// changes their panels trigger.
#include "core/GameData.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "play/GameScene.h"
#include "play/GameSprite.h"
#include "scenery/SceneBuilders.h"

using namespace engine;

namespace {

// The scenery keeps its own slow pace whatever the run's speed.
constexpr double kScrollStep = 0.8;
constexpr float kCloudDrift = 0.8f;
// Scene 6 repeats as soon as its lower panel's top edge has come this low.
constexpr float kRepeatEdge = 15;

// Each lower panel of scenes 1..5 raises the speed once it has passed below the screen, in this order.
constexpr float kStepSpeed[5] = {1.08f, 1.24f, 1.4f, 1.56f, 1.7f};
// Building a scene raises the speed as well (scene 6 keeps the speed it finds).
constexpr float kSceneSpeed[4] = {1.16f, 1.32f, 1.48f, 1.6f}; // scenes 2..5

// The spirits riding on the scenery, the only GameSprites among its nodes.
Ptr<GameSprite> ridingSpirit(const Ptr<Node>& node) {
    return node->getTag() == GameScene::kTagRidingSpirit ? nodeCast<GameSprite>(node) : nullptr;
}

/// The bars around the frame follow the sky of the scene coming into view.
void showSky(GameScene& layer, int scene) {
    if (auto* root = dynamic_cast<Scene*>(layer.getParent())) root->setBackdropColor(sceneSkyColor(scene));
}

SceneBuildOptions runOptions(GameScene& scene, bool withSpirits) {
    SceneBuildOptions options;
    options.parent = &scene;
    options.scenery = &scene.sceneryList;
    if (withSpirits)
        options.placeSpirits = [&scene](int first, Node* lower, Node* upper) {
            scene.initSprite(first, lower, upper);
        };
    return options;
}

} // namespace

void GameScene::initBackground() {
    // The tutorial run has no spirits to collect.
    buildScene(1, runOptions(*this, !GameData::getInstance()->guideMode));
}

void GameScene::initBackgroundTwo() {
    showSky(*this, 2);
    sceneBuilt[0] = true;
    speedFactor = kSceneSpeed[0];
    buildScene(2, runOptions(*this, true));
}

void GameScene::initBackgroundThree() {
    showSky(*this, 3);
    speedFactor = kSceneSpeed[1];
    sceneBuilt[1] = true;
    startWeather(0);
    buildScene(3, runOptions(*this, true));
}

void GameScene::initBackgroundFour() {
    showSky(*this, 4);
    speedFactor = kSceneSpeed[2];
    sceneBuilt[2] = true;
    startWeather(1);
    buildScene(4, runOptions(*this, true));
}

void GameScene::initBackgroundFive() {
    showSky(*this, 5);
    speedFactor = kSceneSpeed[3];
    sceneBuilt[3] = true;
    startWeather(2);
    buildScene(5, runOptions(*this, true));
}

void GameScene::initBackgroundSix() {
    showSky(*this, 6);
    sceneBuilt[4] = true;
    SceneBuildOptions options = runOptions(*this, false);
    options.placeSpecialSpirit = [this](float y) -> Node* {
        // Only the first copy of the endless last scene carries the special spirit.
        if (specialSpiritPlaced) return nullptr;
        auto spirit = GameSprite::create(kSpecialSpirit);
        if (!spirit) return nullptr;
        spirit->setMyTag(kSpecialSpirit);
        spirit->setAnchorPoint(Vec2(0, 0));
        spirit->setPosition(Vec2(spawnPoints[1].x, y));
        addChild(spirit, kZSpirits, kTagRidingSpirit);
        sceneryList.emplace_back(spirit);
        specialSpiritPlaced = true;
        return spirit.get();
    };
    buildScene(6, options);
}

void GameScene::backgroundMove() {
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();

    // Every node steps exactly once, whatever leaves the list on the way; anything added meanwhile stays.
    NodeList<> current;
    current.swap(sceneryList);
    for (Ptr<Node>& node : current) {
        const double y = static_cast<double>(node->getPositionY()) - kScrollStep;
        node->setPositionY(static_cast<float>(y));
        if (y < o.y - node->getContentSize().height) {
            node->removeFromParentAndCleanup(true);
        } else if (auto spirit = ridingSpirit(node); spirit && y < vs.height) {
            activeSpriteList.push_back(std::move(spirit)); // from here on the run moves and collects it
        } else {
            sceneryList.push_back(node);
        }
    }

    for (Ptr<Node>& node : sceneryList) {
        if (node->getTag() != SceneTags::kCloud) continue;
        const float quarter = 0.25f * node->getContentSize().width;
        node->setPositionX(node->getPositionX() - kCloudDrift);
        if (node->getPositionX() + quarter < 0) node->setPositionX(o.x + vs.width + quarter);
    }
}

void GameScene::controlBackgroundTwo() {
    auto belowScreen = [this](int tag) {
        Node* n = getChildByTag(tag);
        return n && n->getPositionY() < 0;
    };

    for (int stage = 0; stage < 5; ++stage) {
        if (speedStage == stage && belowScreen(SceneTags::kLowerPanel[stage])) {
            speedFactor = kStepSpeed[stage];
            speedStage = stage + 1;
        }
    }

    // Each scene is built once, when the upper panel of the one before has passed below the screen.
    if (!sceneBuilt[0] && belowScreen(SceneTags::kUpperPanel[0])) {
        secondSceneReached = true;
        initBackgroundTwo();
    }
    if (!sceneBuilt[1] && belowScreen(SceneTags::kUpperPanel[1])) initBackgroundThree();
    if (!sceneBuilt[2] && belowScreen(SceneTags::kUpperPanel[2])) initBackgroundFour();
    if (!sceneBuilt[3] && belowScreen(SceneTags::kUpperPanel[3])) initBackgroundFive();
    if (!sceneBuilt[4] && belowScreen(SceneTags::kUpperPanel[4])) initBackgroundSix();

    // The last scene repeats for as long as the run lasts.
    Ptr<Node> lastLower = getChildByTag(SceneTags::kSixLowerPanel);
    if (lastLower && lastLower->getPositionY() + lastLower->getContentSize().height < kRepeatEdge) {
        std::erase_if(sceneryList, [&](const Ptr<Node>& n) { return n.get() == lastLower.get(); });
        lastLower->removeFromParentAndCleanup(true);
        initBackgroundSix();
    }
}
