#include "app/AutoPlayer.h"

#include "core/GameData.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileUtils.h"
#include "play/GameObstacles.h"
#include "play/GameRoles.h"
#include "play/GameScene.h"
#include "scenery/GameAnimation.h"
#include "screens/GameGetSpriteLayer.h"
#include "screens/GameOver.h"
#include "screens/GameShareGetLife.h"
#include "screens/GameStartUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace engine;

namespace {

// How many steps ahead a threat is taken seriously: a swap needs 3 steps, a flight about 2.
constexpr float kLookaheadSteps = 12.0f;
constexpr float kBlockStep = 13.0f;
// Tutorial pacing in steps: the gap between two inputs and the longest hold (a long press needs 60).
constexpr uint64_t kGuideInputGap = 12;
constexpr uint64_t kGuideHoldLimit = 90;

/// The first layer of the running scene of type T, or null.
template <class T> T* runningScreen() {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    for (const auto& child : s->getChildren())
        if (auto* t = dynamic_cast<T*>(child.get())) return t;
    return nullptr;
}

GameScene* runningPlayScene() {
    Scene* s = Director::getInstance()->getRunningScene();
    return s ? dynamic_cast<GameScene*>(s->getChildByTag(GameScene::kLayerTag)) : nullptr;
}

/// The first block that will reach a box of `size` centred at `pos` within the lookahead, and whether it
/// matches `colour`. Blocks already overlapping count as arriving now.
struct Threat {
    bool any = false;
    bool bad = false;
};

Threat threatAt(const GameScene& scene, Vec2 centre, Size size, int colour, float stepLength) {
    const Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    Threat t;
    float nearest = std::numeric_limits<float>::max();
    for (const Ptr<GameObstacles>& block : scene.obstacleList()) {
        const Rect b = block->getBoundingBox();
        if (b.getMaxX() < box.getMinX() || b.getMinX() > box.getMaxX()) continue;
        if (b.getMaxY() < box.getMinY()) continue; // already past
        const float steps = (b.getMinY() - box.getMaxY()) / stepLength;
        if (steps > kLookaheadSteps) continue;
        if (steps < nearest) {
            nearest = steps;
            t.any = true;
            t.bad = block->getMyTag() != colour;
        }
        if (block->getMyTag() != colour) t.bad = true;
    }
    return t;
}

std::string fraction(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

} // namespace

void AutoPlayer::afterStep(uint64_t steps) {
    // A fresh installation opens on the intro story and later launches on the title: get through them
    // to a run. The story cannot be skipped, so wait until it accepts a touch; on the title press start
    // (its button stands at half the width, 0.17 of the height) once its buttons are live. The heart
    // appears with the press and stays: the new run's construction unlocks the buttons one step before
    // the fade takes the title away, and that step must not press start again.
    if (Director::getInstance()->isInTransition()) return;
    if (GameAnimation* story = runningScreen<GameAnimation>()) {
        if (story->storyFinished) tap(0.5f, 0.5f, steps);
        return;
    }
    if (GameStartUI* title = runningScreen<GameStartUI>()) {
        if (title->buttonsEnabled && title->inputAllowed && GameData::getInstance()->menuLocked < 1 &&
            !title->getChildByTag(GameStartUI::kTagHeart))
            tap(0.5f, 0.17f, steps);
        return;
    }
    GameScene* scene = runningPlayScene();
    if (!scene || !scene->roleHolderA || !scene->roleHolderB) return;
    if (scene->isDead) {
        if (holding_) release(steps);
        finishRun(*scene, steps);
        return;
    }
    // The first run of a new player is the guided run: it stands still until the hints are followed.
    if (GameData::getInstance()->guideMode) {
        followTutorial(*scene, steps);
        return;
    }
    if (!scene->isRunning) return;
    decide(*scene, steps);
}

namespace {

// End-of-run screens slide in; give each its time before pressing.
constexpr uint64_t kDialogPace = 90;

Node* findByTag(Node* root, int tag) {
    for (const auto& child : root->getChildren()) {
        if (child->getTag() == tag) return child.get();
        if (Node* deeper = findByTag(child.get(), tag)) return deeper;
    }
    return nullptr;
}

template <class Screen> Screen* frontMost(GameScene& scene) {
    Screen* found = nullptr;
    for (const auto& child : scene.getChildren())
        if (auto* s = dynamic_cast<Screen*>(child.get())) found = s;
    return found;
}

} // namespace

void AutoPlayer::finishRun(GameScene& scene, uint64_t steps) {
    if (steps - lastDialogInput_ < kDialogPace) return;
    Node* button = nullptr;
    if (auto* over = frontMost<GameOver>(scene))
        button = findByTag(over, GameOver::kTagAgain);
    else if (auto* spirit = frontMost<GameGetSpriteLayer>(scene))
        button = findByTag(spirit, GameGetSpriteLayer::kTagClose);
    else if (auto* revive = frontMost<GameShareGetLife>(scene))
        button = findByTag(revive, GameShareGetLife::kTagDecline);
    if (!button) return;
    tapNode(button, steps);
    lastDialogInput_ = steps;
}

void AutoPlayer::tapNode(const Node* node, uint64_t frame) {
    Director* d = Director::getInstance();
    const Size cs = node->getContentSize();
    const Vec2 p = node->convertToWorldSpace(Vec2(cs.width / 2, cs.height / 2));
    const Vec2 o = d->getVisibleOrigin();
    const Size vs = d->getVisibleSize();
    // Rounded as the script writes it, so a replay touches exactly where this run did.
    auto scriptFraction = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 1000.0f) / 1000.0f; };
    tap(scriptFraction((p.x - o.x) / vs.width), scriptFraction((p.y - o.y) / vs.height), frame);
}

void AutoPlayer::followTutorial(GameScene& scene, uint64_t steps) {
    auto shown = [](const Node* hint) { return hint && hint->isVisible(); };
    if (holding_) {
        // The press has done its work once its hint is gone; a press the tutorial did not take is
        // given up after a while and tried again.
        if (!shown(scene.longPressHint) || steps - lastGuideInput_ > kGuideHoldLimit) release(steps);
        return;
    }
    // Give the tutorial time to take the last input in (the swap, the 0.1 s resume) before the next.
    if (steps - lastGuideInput_ < kGuideInputGap) return;
    GameRoles* a = scene.roleHolderA;
    GameRoles* b = scene.roleHolderB;
    if (a->getActionByTag(GameRoles::kTagChangeSide) || a->getActionByTag(GameRoles::kTagFly) ||
        b->getActionByTag(GameRoles::kTagChangeSide))
        return;
    if (shown(scene.longPressHint)) {
        press(0.75f, 0.5f, steps);
        lastGuideInput_ = steps;
    } else if (shown(scene.tapHint)) {
        tap(0.25f, 0.5f, steps);
        lastGuideInput_ = steps;
    }
}

void AutoPlayer::decide(GameScene& scene, uint64_t steps) {
    GameRoles* a = scene.roleHolderA;
    GameRoles* b = scene.roleHolderB;
    Director* d = Director::getInstance();
    const float midX = d->getVisibleOrigin().x + 0.5f * d->getVisibleSize().width;
    const bool aLeft = a->getPositionX() < midX;
    const int leftColour = aLeft ? a->getMyTag() : b->getMyTag();
    const int rightColour = aLeft ? b->getMyTag() : a->getMyTag();
    const Size size = a->getBoundingBox().size;
    const float step = std::max(1.0f, kBlockStep * scene.motionScale() * scene.speedFactor());
    const float y = scene.rolePoints[0].y;
    auto danger = [&](const GameScene::PointPair& lanes, int left, int right) {
        return threatAt(scene, Vec2(lanes[0].x, y), size, left, step).bad ||
               threatAt(scene, Vec2(lanes[1].x, y), size, right, step).bad;
    };
    if (holding_) {
        const bool innerBad = danger(scene.rolePoints, leftColour, rightColour);
        const bool outerBad = danger(scene.flyPoints, leftColour, rightColour);
        if (!innerBad || outerBad) release(steps);
        return;
    }
    if (!scene.rolesOnPillar || a->getActionByTag(GameRoles::kTagChangeSide) ||
        b->getActionByTag(GameRoles::kTagChangeSide))
        return;
    if (!danger(scene.rolePoints, leftColour, rightColour)) return;
    if (!danger(scene.rolePoints, rightColour, leftColour)) {
        tap(0.25f, 0.5f, steps);
        return;
    }
    if (!danger(scene.flyPoints, leftColour, rightColour)) {
        press(0.75f, 0.5f, steps);
        return;
    }
    // Neither side is safe as they stand: swap now so that flying out works on the next steps.
    if (!danger(scene.flyPoints, rightColour, leftColour)) tap(0.25f, 0.5f, steps);
}

void AutoPlayer::tap(float x, float y, uint64_t frame) {
    Director* d = Director::getInstance();
    const Vec2 o = d->getVisibleOrigin();
    const Size s = d->getVisibleSize();
    const Vec2 p(o.x + x * s.width, o.y + y * s.height);
    d->getEventDispatcher().touchBegan(0, p);
    d->getEventDispatcher().touchEnded(0, p);
    lines_.push_back(std::to_string(frame) + " down " + fraction(x) + " " + fraction(y));
    lines_.push_back(std::to_string(frame) + " up " + fraction(x) + " " + fraction(y));
}

void AutoPlayer::press(float x, float y, uint64_t frame) {
    Director* d = Director::getInstance();
    const Vec2 o = d->getVisibleOrigin();
    const Size s = d->getVisibleSize();
    d->getEventDispatcher().touchBegan(0, Vec2(o.x + x * s.width, o.y + y * s.height));
    holding_ = true;
    lines_.push_back(std::to_string(frame) + " down " + fraction(x) + " " + fraction(y));
}

void AutoPlayer::release(uint64_t frame) {
    Director* d = Director::getInstance();
    const Vec2 o = d->getVisibleOrigin();
    const Size s = d->getVisibleSize();
    d->getEventDispatcher().touchEnded(0, Vec2(o.x + 0.75f * s.width, o.y + 0.5f * s.height));
    holding_ = false;
    lines_.push_back(std::to_string(frame) + " up 0.750 0.500");
}

std::string AutoPlayer::script() const {
    std::string out = "# recorded by --autoplay\n";
    for (const auto& l : lines_)
        out += l + "\n";
    return out;
}

bool AutoPlayer::writeScript(const std::string& path) const {
    return FileUtils::writeFileAtomically(path, script());
}
