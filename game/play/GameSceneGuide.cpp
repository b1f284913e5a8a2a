// The guided first run: a frozen play scene that moves on only when the player does what the hints ask
// (three swaps, a long press, a tap at the first contact, then meeting a wave), and hands over at the end.
#include "core/GameData.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/services/UserDefault.h"
#include "play/GameObstacles.h"
#include "play/GameScene.h"
#include "screens/CaptionedButton.h"
#include "screens/GameStartUI.h"

#include <cstdint>

using namespace engine;

namespace {

constexpr float kCheckSeconds = 1.0f;  // how long the long press must be held
constexpr float kFlyingSeconds = 1.0f; // how long the press in front of the wave must be held
constexpr float kHandOverSeconds = 4.0f;
constexpr float kResumeDelay = 0.1f; // lets the swap of the same tap finish before the run moves
constexpr float kSnapBackDelay = 1.0f;
constexpr float kAnnounceDelay = 2.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr int kExitToTitle = 1;
constexpr int kExitToRun = 2;
constexpr int kTagUnderstood = 39;
constexpr int kTagAgain = 40;
// Not looked up by anyone else: it only keeps a second spirit from stacking a second panel.
constexpr int kTagEndPanel = 3940;
constexpr uint8_t kPanelOpacity = 100;
constexpr Color3B kButtonTextColor{51, 50, 130};

Size visibleSize() {
    return Director::getInstance()->getVisibleSize();
}

Vec2 visibleOrigin() {
    return Director::getInstance()->getVisibleOrigin();
}

bool swappingOrFlying(const GameRoles* holder) {
    return holder->getActionByTag(GameRoles::kTagFly) || holder->getActionByTag(GameRoles::kTagChangeSide);
}

void showPair(Sprite* a, Sprite* b, bool visible) {
    if (a) a->setVisible(visible);
    if (b) b->setVisible(visible);
}

Ptr<Sprite> hint(Node* parent, const std::string& frame, float fx, float fy, bool visible) {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    auto sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(o.x + fx * vs.width, o.y + fy * vs.height);
    sprite->setVisible(visible);
    parent->addChild(sprite, GameScene::kZDialogs);
    return sprite;
}

// Flying out now brings each monster onto the lane of its own colour: A stands on the side of the
// wave's first block exactly when it has that block's colour. The test is on the bare half width, the
// way the swap tests its side.
bool monstersStandRight(const GameRoles* a, const GameObstacles* g) {
    const float half = 0.5f * visibleSize().width;
    const bool sameSide = (a->getPositionX() < half) == (g->getPositionX() < half);
    const bool match = a->getMyTag() == g->getMyTag();
    return sameSide == match;
}

} // namespace

void GameScene::initGuideHints() {
    // Under the monsters (which stand at 0.2 H): the blocks the player must read all come from above, so
    // the hints cover no lane while they are shown.
    const bool chinese = StringMgr::isChinese();
    tapHint = hint(this, chinese ? "tab_cn.png" : "tab.png", 0.25f, kGuideHintY, true);
    tapHand = hint(this, "clickhand.png", 0.25f, kGuideHandY, true);
    longPressHint = hint(this, chinese ? "longpress_cn.png" : "longpress.png", 0.75f, kGuideHintY, false);
    longPressHand = hint(this, "longpresshand.png", 0.75f, kGuideHandY, false);
}

void GameScene::guideFrameChecks() {
    if (!GameData::getInstance()->guideMode || !roleHolderA) return;
    const GameObstacles* guide = guideBlock();
    if (guide && !guideWaveFrozen &&
        guide->getPositionY() < roleHolderA->getPositionY() + 2 * roleHolderA->getContentSize().height) {
        // The wave is close: stop in front of it until the player has the monsters right.
        guideWaveFrozen = true;
        showPair(tapHint, tapHand, true);
        unscheduleUpdate();
    }
    if (guideLongPressDone && guideTapCount != -1) {
        guideTapCount = -1;
        guideLongPressDone = false;
        showPair(longPressHint, longPressHand, false);
    }
}

bool GameScene::newGuideClickCallBack(Touch* touch) {
    if (!GameData::getInstance()->guideMode) return true;
    if (!touch || !roleHolderA) return false;
    const bool right = GameScene::isOnRightHalf(touch->getLocation());
    auto scheduleFlying = [this] {
        schedule([this](float dt) { setMyTimerFlying(dt); }, kFlyingSeconds, kTimerFlying);
    };
    if (swappingOrFlying(roleHolderA)) return false;

    if (guideWaveFrozen) {
        if (guideJudged) {
            if (right) scheduleFlying();
        } else if (right) {
            return false;
        }
        if (!guideJudgeArmed && !right) return false;
        if (guideSwapSeen == 0) {
            guideSwapSeen = 1;
        } else {
            judgePosition();
            if (!guideJudged) scheduleFlying();
        }
    }
    if (!guideCanResume && right) return false;
    if (guideStage == 1) {
        if (right) return false;
        runDelayed(kResumeDelay, [this] { delayOpenUpdateClick(); });
    }
    if (guideTapCount == -1) return true;
    if (swappingOrFlying(roleHolderA)) return false;

    if (guideTapCount <= 2) {
        if (right) return false;
        ++guideTapCount;
    } else {
        if (!right) return false;
        ++guideTapCount;
        schedule([this](float dt) { setMyTimerCheckTimer(dt); }, kCheckSeconds, kTimerCheckTimer);
    }
    if (guideTapCount == 3) {
        showPair(tapHint, tapHand, false);
        showPair(longPressHint, longPressHand, true);
    }
    return true;
}

void GameScene::setMyTimerCheckTimer(float) {
    // One shot: the press has been held long enough (a release before this cancels the timer).
    unschedule(kTimerCheckTimer);
    if (guideFinished) return;
    guideLongPressDone = true;
    isRunning = true;
    guideCanResume = false;
    scheduleUpdate();
    runDelayed(kSnapBackDelay, [this] { roleBackPillar(); });
}

void GameScene::delayOpenUpdateClick() {
    if (guideFinished) return;
    showPair(tapHint, tapHand, false);
    guideCanResume = true;
    scheduleUpdate();
}

void GameScene::judgePosition() {
    const GameObstacles* guide = guideBlock();
    if (!guideJudgeArmed || !guide || !roleHolderA) return;
    if (monstersStandRight(roleHolderA, guide)) return;
    // This tap's swap puts them right: from now on only the long press is wanted.
    showPair(longPressHint, longPressHand, true);
    showPair(tapHint, tapHand, false);
    guideJudgeArmed = false;
    guideJudged = true;
}

void GameScene::setMyTimerFlying(float) {
    unschedule(kTimerFlying);
    const GameObstacles* guide = guideBlock();
    if (guideFinished || !guide || !roleHolderA) return;
    if (monstersStandRight(roleHolderA, guide)) hideSpriteAndOpenUpdate();
}

void GameScene::hideSpriteAndOpenUpdate() {
    scheduleUpdate();
    guideFinished = true;
    schedule([this](float dt) { setMyTimerCallBackMenu(dt); }, kHandOverSeconds, kTimerCallBackMenu);
    showPair(longPressHint, longPressHand, false);
    runDelayed(kAnnounceDelay, [this] { disPlayAcheFinish(); });
}

void GameScene::setMyTimerCallBackMenu(float) {
    GameData* data = GameData::getInstance();
    UserDefault::getInstance()->setIntegerForKey(kKeyNewGuide, 1);
    Director* d = Director::getInstance();
    if (data->guideExitTarget == kExitToTitle) {
        data->guideExitTarget = 0;
        unschedule(kTimerCallBackMenu);
        if (auto title = GameStartUI::createScene())
            d->replaceSceneWithFade(title, kFadeSeconds, Color3B::WHITE);
        else
            log("GameScene: the title screen could not be built after the tutorial");
    } else if (data->guideExitTarget == kExitToRun) {
        data->guideMode = false;
        data->guideExitTarget = 0;
        unscheduleAllCallbacks();
        if (auto run = GameScene::createScene())
            d->replaceSceneWithFade(run, kFadeSeconds, Color3B::WHITE);
        else
            log("GameScene: the first normal run could not be built after the tutorial");
    }
}

void GameScene::newGuideEnd() {
    unscheduleUpdate();
    if (getChildByTag(kTagEndPanel)) return;
    // Opacity passes down to children here, so the dim is a sibling under the texts and buttons, not
    // their parent: they stay solid over the see-through black.
    auto panel = Layer::create();
    auto dim = LayerColor::create(Color4B(0, 0, 0, kPanelOpacity));
    if (!panel || !dim) return;
    const Size ps = dim->getContentSize();
    panel->setContentSize(ps);
    panel->setPosition(0, 0);
    dim->setPosition(0, 0);
    panel->addChild(dim);
    addChild(panel, kZGuideEnd, kTagEndPanel);

    StringMgr* strings = StringMgr::getInstance();
    if (auto title = arialLabel(strings->getValue("GuideEnd"), 80, Color3B::WHITE)) {
        title->setPosition(0.5f * ps.width, 0.7f * ps.height);
        fitToWidth(title.get(), 0.9f * ps.width);
        panel->addChild(title);
    }
    const struct {
        const char* textKey;
        int tag;
        float fy;
    } buttons[] = {{"GuideGotIt", kTagUnderstood, 0.5f}, {"GuideAgain", kTagAgain, 0.35f}};
    for (const auto& b : buttons) {
        auto item = captionedButton("4_guanzhu_00.png", "4_guanzhu_01.png", strings->getValue(b.textKey), 40,
                                    kButtonTextColor, [this](MenuItem* sender) { menuCallBack(sender); });
        if (!item) continue;
        item->setTag(b.tag);
        // Enter or Start means "Got it": the tutorial is done.
        item->setMainButton(b.tag == kTagUnderstood);
        item->setPosition(0.5f * ps.width, b.fy * ps.height);
        auto menu = Menu::createWithItem(item);
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }
}
