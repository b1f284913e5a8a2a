#include "scenery/RunScenery.h"

#include "core/GameData.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleSystem.h"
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

SceneBuildOptions runOptions(GameScene& scene, NodeList<>& scenery, bool withSpirits) {
    SceneBuildOptions options;
    options.parent = &scene;
    options.scenery = &scenery;
    if (withSpirits)
        options.placeSpirits = [&scene](int first, Node* lower, Node* upper) {
            scene.initSprite(first, lower, upper);
        };
    return options;
}

struct SpiritPlace {
    bool onUpper;
    float fraction;
};

// Where spirit k (1..7) of a scene sits: on the first scene all on the upper panel, later split.
constexpr SpiritPlace kFirstScenePlaces[7] = {{true, 0.3f}, {true, 0.4f}, {true, 0.5f}, {true, 0.6f},
                                              {true, 0.7f}, {true, 0.8f}, {true, 0.9f}};
constexpr SpiritPlace kLaterScenePlaces[7] = {{false, 0.25f}, {false, 0.5f}, {false, 0.75f}, {false, 1.0f},
                                              {true, 0.25f},  {true, 0.5f},  {true, 0.75f}};

} // namespace

void RunScenery::build(int scene) {
    if (scene == 1) {
        // The tutorial run has no spirits to collect.
        buildScene(1, runOptions(run_, nodes_, !GameData::getInstance()->guideMode));
        return;
    }
    if (scene == 6) {
        buildLastScene();
        return;
    }
    if (scene < 2 || scene > 5) return;
    showSky(run_, scene);
    progress_.sceneBuilt[scene - 2] = true;
    progress_.speedFactor = kSceneSpeed[scene - 2];
    if (scene >= 3) run_.startWeather(scene - 3); // rain, snow, then falling stars
    buildScene(scene, runOptions(run_, nodes_, true));
}

void RunScenery::buildLastScene() {
    showSky(run_, 6);
    progress_.sceneBuilt[4] = true;
    SceneBuildOptions options = runOptions(run_, nodes_, false);
    options.placeSpecialSpirit = [this](float y) -> Node* {
        // Only the first copy of the endless last scene carries the special spirit.
        if (progress_.specialSpiritPlaced) return nullptr;
        auto spirit = GameSprite::create(kSpecialSpirit);
        if (!spirit) return nullptr;
        spirit->setMyTag(kSpecialSpirit);
        spirit->setAnchorPoint(Vec2(0, 0));
        spirit->setPosition(Vec2(run_.spawnPoints[1].x, y));
        run_.addChild(spirit, GameScene::kZSpirits, GameScene::kTagRidingSpirit);
        nodes_.emplace_back(spirit);
        progress_.specialSpiritPlaced = true;
        return spirit.get();
    };
    buildScene(6, options);
}

void RunScenery::placeSpirits(int first, Node* lowerPanel, Node* upperPanel) {
    if (!lowerPanel || !upperPanel) return;
    const SpiritPlace* places = first == 0 ? kFirstScenePlaces : kLaterScenePlaces;
    for (int k = 1; k <= 7; ++k) {
        const int kind = first + k;
        auto spirit = GameSprite::create(kind);
        if (!spirit) continue;
        spirit->setMyTag(kind);
        spirit->swingAction(kind);
        if (k % 2 == 1) {
            spirit->setAnchorPoint(Vec2(0, 0));
            spirit->setPositionX(run_.spawnPoints[1].x);
        } else {
            spirit->setAnchorPoint(Vec2(1, 0));
            spirit->setPositionX(run_.spawnPoints[0].x);
        }
        const SpiritPlace& at = places[k - 1];
        Node* panel = at.onUpper ? upperPanel : lowerPanel;
        spirit->setPositionY(panel->getPositionY() + at.fraction * panel->getContentSize().height);
        run_.addChild(spirit, GameScene::kZSpirits, GameScene::kTagRidingSpirit);
        nodes_.emplace_back(spirit);
        if (auto sparkle = ParticleSystem::create("eup.plist")) {
            const Size s = spirit->getContentSize();
            sparkle->setPosition(Vec2(0.5f * s.width, 0.35f * s.height));
            // The sparkles travel with the spirit instead of trailing behind it.
            sparkle->setPositionType(ParticlePositionType::Relative);
            spirit->addChild(sparkle);
        }
    }
}

void RunScenery::removeAll() {
    for (const Ptr<Node>& node : nodes_)
        node->removeFromParentAndCleanup(true);
    nodes_.clear();
}

void RunScenery::scroll() {
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();

    // Every node steps exactly once, whatever leaves the list on the way; anything added meanwhile stays.
    NodeList<> current;
    current.swap(nodes_);
    for (Ptr<Node>& node : current) {
        const double y = static_cast<double>(node->getPositionY()) - kScrollStep;
        node->setPositionY(static_cast<float>(y));
        if (y < o.y - node->getContentSize().height) {
            node->removeFromParentAndCleanup(true);
        } else if (auto spirit = ridingSpirit(node); spirit && y < vs.height) {
            run_.spawner().addSpirit(std::move(spirit)); // from here on the run moves and collects it
        } else {
            nodes_.push_back(node);
        }
    }

    for (Ptr<Node>& node : nodes_) {
        if (node->getTag() != SceneTags::kCloud) continue;
        const float quarter = 0.25f * node->getContentSize().width;
        node->setPositionX(node->getPositionX() - kCloudDrift);
        if (node->getPositionX() + quarter < 0) node->setPositionX(o.x + vs.width + quarter);
    }
}

void RunScenery::checkPanels() {
    auto belowScreen = [this](int tag) {
        Node* n = run_.getChildByTag(tag);
        return n && n->getPositionY() < 0;
    };

    for (int stage = 0; stage < 5; ++stage) {
        if (progress_.speedStage == stage && belowScreen(SceneTags::kLowerPanel[stage])) {
            progress_.speedFactor = kStepSpeed[stage];
            progress_.speedStage = stage + 1;
        }
    }

    // Each scene is built once, when the upper panel of the one before has passed below the screen.
    for (int next = 0; next < 5; ++next) {
        if (progress_.sceneBuilt[next] || !belowScreen(SceneTags::kUpperPanel[next])) continue;
        if (next == 0) progress_.secondSceneReached = true;
        build(next + 2);
    }

    // The last scene repeats for as long as the run lasts.
    auto lastLower = Ptr<Node>::share(run_.getChildByTag(SceneTags::kSixLowerPanel));
    if (lastLower && lastLower->getPositionY() + lastLower->getContentSize().height < kRepeatEdge) {
        std::erase_if(nodes_, [&](const Ptr<Node>& n) { return n.get() == lastLower.get(); });
        lastLower->removeFromParentAndCleanup(true);
        build(6);
    }
}
