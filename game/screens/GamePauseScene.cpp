/*
 * Shows a paused run as a dimmed picture with three buttons over it. createScene puts the given
 * texture beneath the layer, initData adds a grey shade and the buttons, and menuCallBack sorts
 * presses by tag. Continue pops this scene, so it has to have been pushed on top of the run; home
 * and restart go through leaveRun, which settles the score before the scene is replaced.
 */
#include "screens/GamePauseScene.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/services/UserDefault.h"
#include "play/GameScene.h"
#include "screens/GameStartUI.h"

using namespace engine;

Ptr<Scene> GamePauseScene::createScene(RenderTexture* texture, bool flipped) {
    auto scene = Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    const Size vs = Director::getInstance()->getVisibleSize();
    auto picture = Sprite::createWithTexture(texture ? texture->getTexture() : nullptr);
    picture->setPosition(0.5f * vs.width, 0.5f * vs.height);
    picture->setFlippedY(flipped);
    // The tint multiplies the picture's colours, so 166 of 255 leaves about 65 percent of the
    // brightness; the layer's shade then greys it further.
    picture->setColor(Color3B(166, 166, 166));
    scene->addChild(picture);
    scene->addChild(layer);
    return scene;
}

Ptr<GamePauseScene> GamePauseScene::create() {
    return makeInit<GamePauseScene>();
}

bool GamePauseScene::init() {
    if (!Layer::init()) return false;
    initData();
    return true;
}

void GamePauseScene::initData() {
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    auto shade = LayerColor::create(Color4B(128, 128, 128, 200));
    shade->setPosition(o);
    addChild(shade);

    const struct {
        int tag;
        const char* normal;
        const char* pressed;
        float fy;
    } buttons[] = {{kTagContinue, "z-continue.png", "z-continue-click.png", 0.5f},
                   {kTagHome, "z-back.png", "z-back-click.png", 0.4f},
                   {kTagRestart, "z-restar.png", "z-restar-click.png", 0.3f}};
    // Each item stays at the origin of its own menu and the menu carries the position: with a
    // visible height of 1000 and origin 0, the buttons land at 500, 400 and 300.
    for (const auto& b : buttons) {
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(b.normal),
                                           Sprite::createWithSpriteFrameName(b.pressed),
                                           [this](MenuItem* s) { menuCallBack(s); });
        item->setTag(b.tag);
        item->setMainButton(b.tag == kTagContinue);
        item->setPosition(0, 0);
        auto menu = Menu::createWithItem(item);
        menu->setPosition(o.x + 0.5f * vs.width, o.y + b.fy * vs.height);
        addChild(menu, 1);
    }
}

void GamePauseScene::menuCallBack(Node* sender) {
    GameData* data = GameData::getInstance();
    if (!sender || data->menuLocked >= 1 || leaving) return;
    switch (sender->getTag()) {
    case kTagContinue:
        playSounds("hit.wav");
        // Takes no lock and leaves the scores alone, since the run goes on.
        Director::getInstance()->popScene();
        break;
    case kTagHome:
        playSounds("hit.wav");
        leaveRun([] { return GameStartUI::createScene(); }, 0.5f);
        break;
    case kTagRestart:
        playSounds("hit.wav");
        leaveRun([] { return GameScene::createScene(); }, 1.0f);
        break;
    default:
        break;
    }
}

// Takes a function instead of a finished scene, so that the next scene is built only after the
// locks are set and the scores saved and cleared.
void GamePauseScene::leaveRun(const std::function<Ptr<Scene>()>& makeNext, float fadeSeconds) {
    GameData* data = GameData::getInstance();
    // Building the next scene releases the shared lock again, so this layer keeps its own.
    leaving = true;
    UserDefault* store = UserDefault::getInstance();
    data->menuLocked = 1;
    // An abandoned run can still raise the best score: 50 against a stored 40 saves 50, while a
    // tie saves nothing. This has to come before the score is zeroed.
    if (data->score > store->getIntegerForKey(kKeyTopScore, 0))
        store->setIntegerForKey(kKeyTopScore, data->score);
    data->score = 0;
    data->lastScore = 0;
    Director::getInstance()->replaceSceneWithFade(makeNext(), fadeSeconds, Color3B::WHITE);
}
