#include "scenery/RunEffects.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/UserDefault.h"
#include "play/GameObstacles.h"
#include "play/GameScene.h"
#include "play/TintShine.h"

#include <iterator>

using namespace engine;

namespace {

constexpr float kPuffLifeSeconds = 2.0f;
constexpr float kPuffDriftSeconds = 1.9f;
constexpr float kPuffEndScale = 0.1f;
constexpr float kBlockPuffScale = 0.3f;
constexpr int kRolePuffTag = 2;

constexpr float kBurstSeconds = 0.5f;
constexpr float kBurstEndScale = 2.0f;
constexpr int kZBurst = 0;
constexpr float kRolePuffAcross = 0.5f; ///< where a monster's trail leaves it, as a share of its width

constexpr int kZFireworks = 100;
constexpr float kSlowMotion = 0.3f;
constexpr float kNormalMotion = 1.0f;

struct FireworkStep {
    float timeScale; ///< 0 leaves the speed as it is
    const char* sound;
    Vec2 at; ///< share of the visible size, from the visible origin
    float nextAfter;
};

constexpr FireworkStep kFireworks[] = {
    {kSlowMotion, "fireworks_01.mp3", {0.25f, 0.8f}, 0.2f},
    {0, "fireworks_02.mp3", {0.25f, 0.7f}, 0.2f},
    {0, "fireworks_03.mp3", {0.75f, 0.85f}, 0.3f},
    {kNormalMotion, "fireworks_03.mp3", {0.75f, 0.75f}, 0.1f},
};
constexpr int kFireworkSteps = static_cast<int>(std::size(kFireworks));

// The time scale belongs to the whole engine. If the run leaves the screen in the middle of the slow
// motion (paused, restarted or left from the pause screen), the other screens must not crawl; a run that
// comes back picks its slow motion up again.
class SlowMotionGuard : public Node {
public:
    static Ptr<SlowMotionGuard> create() { return makeInit<SlowMotionGuard>(); }

    void onEnter() override {
        Node::onEnter();
        if (auto* run = dynamic_cast<GameScene*>(getParent()); run && run->effects().inSlowMotion())
            Director::getInstance()->getScheduler().setTimeScale(kSlowMotion);
    }

    void onExit() override {
        if (auto* run = dynamic_cast<GameScene*>(getParent()); run && run->effects().inSlowMotion())
            Director::getInstance()->getScheduler().setTimeScale(kNormalMotion);
        Node::onExit();
    }
};

// A puff has faded out a moment before it is removed, so it never pops out of sight.
void runPuff(Node* puff, const Vec2& driftTo) {
    puff->runAction(
        Sequence::create(ScaleTo::create(kPuffLifeSeconds, kPuffEndScale), RemoveSelf::create(true)));
    puff->runAction(MoveTo::create(kPuffDriftSeconds, driftTo));
    puff->runAction(FadeOut::create(kPuffDriftSeconds));
}

} // namespace

RunEffects::RunEffects(GameScene& run)
    : run_(run), startBest_(UserDefault::getInstance()->getIntegerForKey(kKeyTopScore, 0)) {}

bool RunEffects::inSlowMotion() const {
    return celebrationStep_ >= 1 && celebrationStep_ < kFireworkSteps;
}

void RunEffects::blockTrails() {
    for (const Ptr<GameObstacles>& block : run_.obstacleList()) {
        if (block->getTag() == GameScene::kTagRidingSpirit) continue;
        auto puff = GameObstacles::create(1);
        if (!puff) return;
        puff->setScale(kBlockPuffScale);
        // Special and fly blocks match no monster; their trail shows whatever colour they wear.
        if (block->getMyTag() == GameObstacles::kTagNoMatch)
            puff->setColor(block->getColor());
        else
            puff->setMyColor(block->getMyTag());
        const Size size = block->getContentSize();
        puff->setAnchorPoint(Vec2(0.5f, 0));
        puff->setPosition(Vec2(0.5f * size.width, 1.1f * size.height));
        block->addChild(puff, 0);
        runPuff(puff.get(), Vec2(0.5f * size.width, 4 * size.height));
    }
}

void RunEffects::monsterTrails() {
    struct Trail {
        GameRoles* body;
        Sprite* base;
        float fromY, toY; ///< in base heights, in the body's own coordinates
    };
    // Body A is drawn turned half round, so its own "up" points down the screen: both trails drift down.
    const Trail trails[] = {{run_.roleBodyA.get(), run_.roleBaseA.get(), 1.4f, 4.4f},
                            {run_.roleBodyB.get(), run_.roleBaseB.get(), -0.1f, -3.0f}};
    for (const Trail& t : trails) {
        if (!t.body || !t.base) continue;
        auto puff = GameObstacles::create(GameObstacles::kKindPuff);
        if (!puff) return;
        puff->setMyColor(t.body->getMyTag());
        puff->setAnchorPoint(Vec2(0.5f, 0));
        // Down the middle of the body: at its trunk-side edge the trunk, drawn above the monsters, hid it.
        const float x = kRolePuffAcross * t.body->getContentSize().width;
        const float baseHeight = t.base->getContentSize().height;
        puff->setPosition(Vec2(x, t.fromY * baseHeight));
        t.body->addChild(puff, 0, kRolePuffTag);
        runPuff(puff.get(), Vec2(x, t.toY * baseHeight));
    }
}

void RunEffects::burstAt(Sprite* obstacle) {
    if (!obstacle) return;
    const double halfWidth = 0.5 * Director::getInstance()->getVisibleSize().width;
    const double x = obstacle->getPositionX();
    const double halfBlock = 0.5 * obstacle->getContentSize().width;
    // The burst goes to the block's outer side.
    const double burstX = x < halfWidth ? x - halfBlock : x + halfBlock;

    auto burst = Sprite::createWithSpriteFrameName("baozha.png");
    burst->setPosition(Vec2(static_cast<float>(burstX), obstacle->getPositionY()));
    run_.addChild(burst, kZBurst);
    burst->setColor(obstacle->getColor());
    addTintShine(burst.get(), "baozha.png");
    burst->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(kBurstSeconds, kBurstEndScale), FadeOut::create(kBurstSeconds)),
        RemoveSelf::create(true)));
}

void RunEffects::watchForNewBest(int score, int storedBest) {
    if (storedBest >= score || celebrated_) return;
    celebrated_ = true;
    if (startBest_ != 0) nextFireworks();
}

void RunEffects::nextFireworks() {
    if (GameData::getInstance()->guideMode) return;
    auto fireworks = ParticleSystem::create("caiPao.plist");
    if (celebrationStep_ < kFireworkSteps) {
        const FireworkStep& step = kFireworks[celebrationStep_];
        if (celebrationStep_ == 0) run_.addChild(SlowMotionGuard::create());
        if (step.timeScale > 0) {
            Director::getInstance()->getScheduler().setTimeScale(step.timeScale);
            motionScale_ = step.timeScale;
        }
        playSounds(step.sound);
        const Size vs = Director::getInstance()->getVisibleSize();
        const Vec2 o = Director::getInstance()->getVisibleOrigin();
        if (fireworks) fireworks->setPosition(Vec2(o.x + step.at.x * vs.width, o.y + step.at.y * vs.height));
        run_.runDelayed(step.nextAfter, [this] { nextFireworks(); });
        ++celebrationStep_;
    }
    if (fireworks) run_.addChild(fireworks, kZFireworks);
}
