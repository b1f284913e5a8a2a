/*
 * Builds a panel over the title and turns its button presses into changed settings, a tutorial
 * run, a web page or its own removal. Construction locks the title's buttons through GameData, and
 * initData lays out the controls and picks the knob to show for each switch. Presses arrive in
 * menuCallBcak, where the tag of the pressed item selects the branch; a switch press updates
 * GameData, the key-value store and the visible knob together. Closing goes through closeLayer,
 * from the back button or the back key, and hands control back through two GameData fields that
 * the title reads.
 */
#include "screens/GameSettingLayer.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/UserDefault.h"
#include "platform/PlatformLinks.h"
#include "platform/QPlatform.h"
#include "play/GameScene.h"
#include "screens/ScreenInput.h"

using namespace engine;

namespace {

constexpr const char* kFont = "Arial";
constexpr float kCardWidthShare = 0.9f;
// Together with the centre at 0.715 this spans 0.63 to 0.80 of the visible height, which takes in
// the switches at 0.68 and their captions at 0.75. Move these values together.
constexpr float kCardHeightShare = 0.17f;
constexpr float kCardCentreY = 0.715f;
const Color3B kOnColor(255, 104, 141);
const Color3B kOffColor(0, 0, 0);
const Color3B kCaptionColor(51, 50, 130);

Ptr<Label> text(const std::string& key, float size, const Color3B& color) {
    auto label = Label::createWithSystemFont(StringMgr::getInstance()->getValue(key), kFont, size);
    label->setColor(color);
    return label;
}

/// A frame sprite with a localised caption at its centre.
Ptr<Sprite> captioned(const std::string& frame, const std::string& key, float size, const Color3B& color,
                      float scale = 1.0f) {
    auto sprite = Sprite::createWithSpriteFrameName(frame);
    auto label = text(key, size, color);
    // Scales the caption alone, not the frame. The sound switch passes 0.9 for its on knob, so its
    // size 40 text is drawn like size 36.
    label->setScale(scale);
    label->setPosition(0.5f * sprite->getContentSize().width, 0.5f * sprite->getContentSize().height);
    sprite->addChild(label);
    return sprite;
}

// Swaps the two knobs of one switch. Either pointer may be null, since the knob fields stay null
// until addSwitch has filled them.
void showKnobs(MenuItemSprite* visible, MenuItemSprite* hidden) {
    if (visible) visible->setVisible(true);
    if (hidden) hidden->setVisible(false);
}

} // namespace

Ptr<GameSettingLayer> GameSettingLayer::create() {
    return makeInit<GameSettingLayer>();
}

GameSettingLayer::GameSettingLayer() {
    // GameStartUI::menuCallBack ignores presses while this is 1 or more. closeLayer releases it;
    // the help branch leaves without closeLayer, and there the constructor of the next title
    // screen clears it.
    GameData::getInstance()->menuLocked = 1;
}

bool GameSettingLayer::init() {
    if (!Layer::init()) return false;
    claimAllTouches(this);
    initData();
    return true;
}

void GameSettingLayer::initData() {
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    GameData* data = GameData::getInstance();

    // Handled here, so the title underneath does not end the application.
    handleKeyReleaseHere(this, [this] { closeLayer(); });

    // A card under the two switches: the title's clouds drift past behind them and must not cut through
    // the captions.
    if (auto card = Scale9Sprite::create("4_card.png")) {
        card->setPreferredSize(Size(kCardWidthShare * vs.width, kCardHeightShare * vs.height));
        card->setPosition(o.x + 0.5f * vs.width, o.y + kCardCentreY * vs.height);
        addChild(card, -1);
    }

    auto musicTitle = text("Sounds", 50, kCaptionColor);
    musicTitle->setPosition(o.x + 0.3f * vs.width, o.y + 0.75f * vs.height);
    addChild(musicTitle);
    addSwitch(Vec2(o.x + 0.28f * vs.width, o.y + 0.68f * vs.height), kTagMusicOn, kTagMusicOff, 1.0f,
              musicOnKnob, musicOffKnob);
    // addSwitch leaves both knobs visible, so one has to be hidden here to match the current flag.
    if (data->musicOn)
        showKnobs(musicOnKnob, musicOffKnob);
    else
        showKnobs(musicOffKnob, musicOnKnob);

    auto soundTitle = text("SoundsEffect", 50, kCaptionColor);
    soundTitle->setPosition(o.x + 0.7f * vs.width, o.y + 0.75f * vs.height);
    addChild(soundTitle);
    Node* soundBase = addSwitch(Vec2(o.x + 0.72f * vs.width, o.y + 0.68f * vs.height), kTagSoundOn,
                                kTagSoundOff, 0.9f, soundOnKnob, soundOffKnob);
    if (data->soundOn)
        showKnobs(soundOnKnob, soundOffKnob);
    else
        showKnobs(soundOffKnob, soundOnKnob);
    // Only the sound switch nudges sideways when the panel opens.
    soundBase->runAction(
        Sequence::create(MoveBy::create(0.3f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(-100, 0))));

    auto callback = [this](MenuItem* s) { menuCallBcak(s); };
    auto back = MenuItemSprite::create(Sprite::createWithSpriteFrameName("4_back_00.png"),
                                       Sprite::createWithSpriteFrameName("4_back_01.png"), callback);
    back->setTag(kTagBack);
    back->setPosition(0.1f * vs.width, 0.92f * vs.height);
    auto backMenu = Menu::createWithItem(back);
    // The whole menu starts 0.4 of the height too high, which puts the button at 0.92 + 0.4 =
    // 1.32, above the screen. After 0.4 seconds it drops to its place within half a second.
    backMenu->setPosition(0, 0.4f * vs.height);
    addChild(backMenu, 1, kTagBackMenu);
    backMenu->runAction(
        Sequence::create(DelayTime::create(0.4f), EaseBackInOut::create(MoveTo::create(0.5f, Vec2(0, 0)))));

    const struct {
        const char* key;
        int tag;
        float fy;
    } buttons[] = {{"CareAbout", kTagFollow, 0.3f}, {"Help", kTagHelp, 0.5f}};
    for (const auto& b : buttons) {
        auto item = MenuItemSprite::create(captioned("4_guanzhu_00.png", b.key, 40, kCaptionColor),
                                           captioned("4_guanzhu_01.png", b.key, 40, kCaptionColor), callback);
        item->setTag(b.tag);
        item->setPosition(0.5f * vs.width, b.fy * vs.height);
        auto menu = Menu::createWithItem(item);
        menu->setPosition(0, 0);
        addChild(menu, 0);
    }
}

// Knob positions are shares of the base's own size, because the knobs hang under the base and move
// with it: on at 0.2 of its width, off at 0.8. The pointers handed back do not own the knobs; the
// node tree keeps them alive, as it does the returned base.
Node* GameSettingLayer::addSwitch(Vec2 at, int onTag, int offTag, float onLabelScale, MenuItemSprite*& on,
                                  MenuItemSprite*& off) {
    auto base = Sprite::createWithSpriteFrameName("4_di.png");
    base->setPosition(at);
    addChild(base);
    const Size bs = base->getContentSize();
    auto callback = [this](MenuItem* s) { menuCallBcak(s); };
    const struct {
        int tag;
        const char* key;
        Color3B color;
        float scale;
        float fx;
        MenuItemSprite** out;
    } knobs[] = {{onTag, "Open", kOnColor, onLabelScale, 0.2f, &on},
                 {offTag, "Off", kOffColor, 1.0f, 0.8f, &off}};
    for (const auto& k : knobs) {
        auto item =
            MenuItemSprite::create(captioned("4_anniu_00.png", k.key, 40, k.color, k.scale),
                                   captioned("4_anniu_01.png", k.key, 40, k.color, k.scale), callback);
        item->setTag(k.tag);
        item->setPosition(k.fx * bs.width, 0.5f * bs.height);
        auto menu = Menu::createWithItem(item);
        menu->setAnchorPoint(Vec2(0, 0));
        menu->setPosition(0, 0);
        base->addChild(menu);
        // A stretch to 1.2 times the width and back, one second in all, played once when the panel
        // is built.
        menu->runAction(Sequence::create(ScaleTo::create(0.5f, 1.2f, 1.0f), ScaleTo::create(0.5f, 1.0f)));
        *k.out = item.get();
    }
    return base.get();
}

void GameSettingLayer::menuCallBcak(Node* sender) {
    // Once closing has begun the panel is on its way out: a second close would bring the title's
    // elements in twice, and a switch pressed now would change settings the player has left.
    if (!sender || closing) return;
    GameData* data = GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    // A switch's tag names the state its knob shows, not what a press does: pressing the knob
    // tagged kTagMusicOn turns the music off, and the one tagged kTagMusicOff turns it on.
    switch (sender->getTag()) {
    case kTagFollow:
        playSounds("hit.wav");
        QPlatform::openUrl(PlatformLinks::socialPage(StringMgr::isChinese()));
        break;
    case kTagBack:
        closeLayer();
        break;
    case kTagHelp:
        playSounds("hit.wav");
        data->guideMode = true;
        // The title's start button stores 2 here instead, so the value tells a replay from the
        // settings apart from a first run.
        data->guideExitTarget = 1;
        Director::getInstance()->replaceSceneWithFade(GameScene::createScene(), 1.0f, Color3B::WHITE);
        break;
    case kTagMusicOn:
        playSounds("hit.wav");
        AudioEngine::getInstance()->stopBackgroundMusic();
        store->setBoolForKey(kKeyPlayBackground, false);
        data->musicOn = false;
        showKnobs(musicOffKnob, musicOnKnob);
        break;
    case kTagMusicOff:
        // The flag goes up before the music is requested, so the player function already finds
        // music switched on.
        data->musicOn = true;
        playBackGroundMusic("menu.mp3");
        store->setBoolForKey(kKeyPlayBackground, true);
        playSounds("hit.wav");
        showKnobs(musicOnKnob, musicOffKnob);
        break;
    case kTagSoundOn:
        // Turning the effects off makes no click, while turning them on sets the flag first and
        // then plays one.
        store->setBoolForKey(kKeyPlaySounds, false);
        data->soundOn = false;
        showKnobs(soundOffKnob, soundOnKnob);
        break;
    case kTagSoundOff:
        store->setBoolForKey(kKeyPlaySounds, true);
        data->soundOn = true;
        playSounds("hit.wav");
        showKnobs(soundOnKnob, soundOffKnob);
        break;
    default:
        break;
    }
}

void GameSettingLayer::closeLayer() {
    // The back key comes straight here without passing the check in menuCallBcak, so the guard is
    // needed in both places.
    if (closing) return;
    closing = true;
    const Size vs = Director::getInstance()->getVisibleSize();
    GameData* data = GameData::getInstance();
    playSounds("hit.wav");
    data->menuLocked = 0;
    // Looks up the menu, which is a direct child of the layer, and not the button inside it, which
    // carries kTagBack.
    if (Node* backMenu = getChildByTag(kTagBackMenu)) backMenu->runAction(MoveBy::create(0.2f, Vec2(0, 200)));
    // The panel waits 0.2 seconds while the back button rises, slides out to the right in 0.25 and
    // then removes itself, so it is still in the tree for about 0.45 seconds after closing began.
    runAction(Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.25f, Vec2(vs.width, 0)),
                               RemoveSelf::create()));
    // GameStartUI::update picks this up on its next frame and brings the title's elements in while
    // the panel is still leaving.
    data->titleMoveInPending = true;
}
