#include "scenery/GameAnimation.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "screens/GameStartUI.h"

using namespace engine;

namespace {

/// Where a panel enters and where it comes to rest, as fractions of the visible size from its origin.
struct Panel {
    const char* frame;
    float startX, startY;
    float restX, restY;
};

// Down from above, in from the left, in from the right, up from below: stacked top to bottom, alternately
// right and left of the centre line.
constexpr Panel kPanels[4] = {
    {"0_1.png", 0.5f, 0.87f + 0.5f, 0.6f, 0.87f},
    {"0_2.png", 0.5f - 1.0f, 0.63f, 0.4f, 0.63f},
    {"0_3.png", 0.5f + 1.0f, 0.37f, 0.6f, 0.37f},
    {"0_4.png", 0.5f, 0.13f - 0.5f, 0.4f, 0.13f},
};

const Vec2 kCueAt(0.84f, 0.07f); ///< the lower right, beside the last panel

} // namespace

Ptr<Scene> GameAnimation::createScene() {
    auto scene = Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Ptr<GameAnimation> GameAnimation::create() {
    return makeInit<GameAnimation>();
}

bool GameAnimation::init() {
    if (!Layer::init()) return false;
    playBackGroundMusic("menu.mp3");
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(kKeyPlaySounds, true);
    store->setBoolForKey(kKeyPlayBackground, true);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                         this);

    addBackdrop();
    initData();
    return true;
}

void GameAnimation::addBackdrop() {
    // The title's own sky, so the panels do not float on black and the fade lands on a familiar scene.
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    auto sky = Scale9Sprite::create("bg1.jpg");
    sky->setPreferredSize(vs);
    sky->setColor(Color3B(207, 253, 242));
    sky->setAnchorPoint(Vec2(0.5f, 0));
    sky->setPosition(d->getVisibleOrigin().x + 0.5f * vs.width, d->getVisibleOrigin().y);
    addChild(sky, kZBackdrop);
}

void GameAnimation::showPanel(int index, std::function<void()> next) {
    const Panel& p = kPanels[index];
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 o = d->getVisibleOrigin();
    playSounds("move.mp3");
    auto panel = Sprite::createWithSpriteFrameName(p.frame);
    panel->setPosition(o.x + p.startX * vs.width, o.y + p.startY * vs.height);
    addChild(panel, 0);
    panel->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(
                                          kFlyIn, Vec2(o.x + p.restX * vs.width, o.y + p.restY * vs.height))),
                                      DelayTime::create(kRest), CallFunc::create(std::move(next))));
}

void GameAnimation::initData() {
    showPanel(0, [this] { initPictureTwo(); });
}

void GameAnimation::initPictureTwo() {
    showPanel(1, [this] { initPictureThree(); });
}

void GameAnimation::initPictureThree() {
    showPanel(2, [this] { initPictureFour(); });
}

void GameAnimation::initPictureFour() {
    showPanel(3, [this] { callBackMianMenu(); });
}

void GameAnimation::callBackMianMenu() {
    storyFinished = true;
    // A gentle cue that a touch goes on: a hand tapping beside the last panel.
    auto hand = Sprite::createWithSpriteFrameName("clickhand.png");
    if (!hand) return;
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    hand->setPosition(o.x + kCueAt.x * vs.width, o.y + kCueAt.y * vs.height);
    hand->setOpacity(0);
    addChild(hand, 1, kTagTapCue);
    hand->runAction(FadeIn::create(0.4f));
    hand->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.35f, 0.88f), ScaleTo::create(0.35f, 1.0f), DelayTime::create(0.5f))));
}

bool GameAnimation::onTouchBegan(Touch*, Event*) {
    // The story cannot be skipped: until the last panel has rested, touches pass by unclaimed.
    if (!storyFinished) return false;
    auto title = GameStartUI::createScene();
    if (!title) {
        log("GameAnimation: the title scene could not be built");
        return false;
    }
    Director::getInstance()->replaceSceneWithFade(title, kFadeToTitle, Color3B::WHITE);
    storyFinished = false;
    return true;
}
