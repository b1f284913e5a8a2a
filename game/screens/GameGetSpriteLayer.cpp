#include "screens/GameGetSpriteLayer.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StringMgr.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "platform/PlatformLinks.h"
#include "platform/QPlatform.h"
#include "play/GameSprite.h"
#include "screens/CaptionedButton.h"
#include "screens/ScreenInput.h"

using namespace engine;

namespace {

const Color3B kTitleColor(100, 65, 105);
constexpr const char* kNoteGameOver = "MESSAGE_GAMEOVER";
constexpr const char* kNoteCollection = "MESSAGE_COLLECTION";
constexpr float kCloseSlideSeconds = 0.1f;
constexpr const char* kGameName = "Brumblet";
constexpr const char* kGameNameChinese = "萌怪爬爬";

std::string text(const char* key) {
    return StringMgr::getInstance()->getValue(key);
}

// The spirit to announce, already rendered into the share picture so that a share shows it. The capture
// happens before it is scaled and placed, so the picture holds the spirit alone at its own size.
Ptr<Sprite> announcedSpirit(int kind) {
    Ptr<Sprite> spirit;
    Vec2 sparkleAt;
    if (kind == GameGetSpriteLayer::kSpecialKind) {
        spirit = Sprite::createWithSpriteFrameName("boss.png");
        sparkleAt = Vec2(0.5f, 0.35f);
    } else {
        spirit = GameSprite::create(kind);
        if (!spirit) {
            log("GameGetSpriteLayer: no spirit of kind " + std::to_string(kind));
            return nullptr;
        }
        sparkleAt = Vec2(0.5f, 0.2f);
    }
    QPlatform::save(spirit.get());
    // Shown large: the dialog is where the player meets the new spirit (runs keep their own sizes).
    if (auto* animated = dynamic_cast<GameSprite*>(spirit.get())) {
        animated->setScale(GameGetSpriteLayer::kSpiritScale);
        animated->swingAction(kind);
    } else {
        spirit->setScale(GameGetSpriteLayer::kSpecialScale);
    }
    auto sparkle = ParticleSystem::create("eup.plist");
    const Size s = spirit->getContentSize();
    sparkle->setPosition(sparkleAt.x * s.width, sparkleAt.y * s.height);
    spirit->addChild(sparkle);
    return spirit;
}

} // namespace

Ptr<GameGetSpriteLayer> GameGetSpriteLayer::create() {
    return makeInit<GameGetSpriteLayer>();
}

GameGetSpriteLayer::GameGetSpriteLayer() {
    playSounds("getSprite.mp3");
}

GameGetSpriteLayer::~GameGetSpriteLayer() {
    GameData::getInstance()->spriteDialogFromCollection = 0;
}

bool GameGetSpriteLayer::init() {
    if (!Layer::init()) return false;
    initData();
    claimAllTouches(this);
    return true;
}

void GameGetSpriteLayer::initData() {
    const Size vs = Director::getInstance()->getVisibleSize();
    GameData* data = GameData::getInstance();
    const Vec2 centre(0.5f * vs.width, 0.5f * vs.height);

    // Every pixel format here is full RGBA already, so the glow needs no format switch.
    auto glow = Scale9Sprite::create("8_guang.png");
    glow->setPreferredSize(vs);
    glow->setPosition(centre);
    addChild(glow);

    auto panel = Sprite::createWithSpriteFrameName("8_kuang.png");
    panel->setPosition(centre);
    addChild(panel, 0, kTagPanel);
    const Size ps = panel->getContentSize();
    auto at = [&ps](float fx, float fy) { return Vec2(fx * ps.width, fy * ps.height); };

    // Added first, so its rays turn behind the title, the divider and the share button.
    auto burst = Sprite::createWithSpriteFrameName("starburst.png");
    burst->setPosition(at(0.5f, 0.5f));
    burst->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    panel->addChild(burst);

    auto divider = Sprite::createWithSpriteFrameName("7_xian.png");
    divider->setPosition(at(0.5f, 0.7f));
    panel->addChild(divider);

    auto title = arialLabel(
        text(data->spriteDialogFromCollection == 1 ? "GetSpriteTitle1" : "GetSpriteTitle"), 60, kTitleColor);
    title->setPosition(at(0.5f, 0.85f));
    panel->addChild(title);

    auto onPress = [this](MenuItem* item) { menuCallBack(item); };
    auto share =
        captionedButton("8_share_00.png", "8_share_01.png", text("Share"), 40, Color3B::WHITE, onPress);
    share->setTag(kTagShare);
    share->setMainButton(true);
    share->setPosition(at(0.5f, 0.15f));
    auto shareMenu = Menu::createWithItem(share);
    shareMenu->setPosition(0, 0);
    panel->addChild(shareMenu);

    MenuItem* close = addDialogCloseButton(panel, at(0.98f, 0.98f), kTagClose, onPress, kTagCloseMenu);
    // The back key (Escape, a pad's B) closes the dialog as its close button does: without a finger
    // there is no other way past it.
    handleKeyReleaseHere(this, [this, close] { menuCallBack(close); });

    if (auto spirit = announcedSpirit(data->newSpriteKind)) {
        spirit->setPosition(at(0.5f, 0.5f));
        panel->addChild(spirit, 1, kTagSpirit);
    }
}

void GameGetSpriteLayer::menuCallBack(Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
    case kTagShare:
        playSounds("hit.wav");
        shareGame();
        break;
    case kTagClose: {
        if (closing) return;
        closing = true;
        playSounds("hit.wav");
        const float w = Director::getInstance()->getVisibleSize().width;
        runAction(Sequence::create(MoveBy::create(kCloseSlideSeconds, Vec2(w, 0)),
                                   CallFunc::create([this] { removeMySelf(); })));
        break;
    }
    default:
        break;
    }
}

void GameGetSpriteLayer::shareGame() {
    const bool chinese = StringMgr::isChinese();
    QPlatform::share(text("shareGetSpritewenzi"), PlatformLinks::storePage(chinese),
                     chinese ? kGameNameChinese : kGameName, false);
}

void GameGetSpriteLayer::removeMySelf() {
    auto keep = Ptr<Node>::share(this);
    NotificationCenter::getInstance()->postNotification(
        GameData::getInstance()->newSpriteCount < 1 ? kNoteGameOver : kNoteCollection);
    removeFromParent();
}
