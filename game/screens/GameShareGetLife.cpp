/*
 * Lays out a dialog inside one frame sprite, with the run's two monsters resting on a line above
 * the message and the buttons, and passes the player's answer on. The buttons and the back key all
 * end in menuCallBack. Declining removes the dialog and posts a notification, while sharing sets a
 * request in GameData, opens the platform's share and leaves the dialog in place.
 */
#include "screens/GameShareGetLife.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/services/UserDefault.h"
#include "platform/PlatformLinks.h"
#include "platform/QPlatform.h"
#include "play/GameRoles.h"
#include "play/MonsterIdle.h"
#include "screens/CaptionedButton.h"
#include "screens/ScreenInput.h"

using namespace engine;

namespace {

const Color3B kTitleColor(255, 108, 26);
const Color3B kDeclineColor(11, 48, 1);
// Observers match on this exact text, so it must stay the same as the name they register.
constexpr const char* kNoteDie = "MESSAGE_DIE";
constexpr int kZMonsters = 3;

std::string text(const char* key) {
    return StringMgr::getInstance()->getValue(key);
}

// A monster of the run lying on the upper line, hat and all in the holiday.
void addMonster(Node* frame, int colour, bool first, float y) {
    auto monster = GameRoles::create(colour);
    if (!monster) return;
    monster->allAction(colour);
    monster->setScale(0.9f);
    // A quarter turn clockwise makes the picture's x axis run downwards and its y axis run to the
    // right. An anchor x of 1 is therefore the lowest edge, which rests on y, and the anchor's y
    // picks the side.
    monster->setRotation(90);
    const float fw = frame->getContentSize().width;
    if (first) {
        monster->setFlippedY(true);
        monster->setAnchorPoint(Vec2(1, 1));
        // The first monster's right edge lies at 0.85 of the frame's width and the second's left
        // edge at 0.15, so the pair is symmetric about the centre.
        monster->setPosition(0.85f * fw, y);
    } else {
        monster->setAnchorPoint(Vec2(1, 0));
        monster->setPosition(0.15f * fw, y);
    }
    frame->addChild(monster, kZMonsters);
    // The third argument repeats the scale set above. The 1.3 keeps the second monster out of step
    // with the first.
    monster_idle::liven(monster.get(), colour, 0.9f, first ? 0.0f : 1.3f);
    // The monster is complete by now, so leaving here skips nothing but the hat. A missing key
    // reads as 0 and gives no hat.
    if (UserDefault::getInstance()->getIntegerForKey(kKeyFileChristmas, 0) != 1) return;
    auto hat = Sprite::createWithSpriteFrameName("maozi.png");
    hat->setRotation(0);
    const Size ms = monster->getContentSize();
    if (first) {
        hat->setFlippedY(true);
        // The hat is placed in the monster's unscaled, unrotated coordinates and inherits its
        // scale and turn. A height of 0.3 is the mirror of the 0.7 below, to match the flipped
        // picture.
        hat->setPosition(0.1f * ms.width, 0.3f * ms.height);
    } else {
        hat->setPosition(0.1f * ms.width, 0.7f * ms.height);
    }
    monster->addChild(hat, monster_idle::kZWorn);
}

} // namespace

Ptr<GameShareGetLife> GameShareGetLife::create() {
    return makeInit<GameShareGetLife>();
}

bool GameShareGetLife::init() {
    if (!Layer::init()) return false;
    initData();
    claimAllTouches(this);
    return true;
}

void GameShareGetLife::initData() {
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 o = d->getVisibleOrigin();
    GameData* data = GameData::getInstance();
    const bool chinese = StringMgr::isChinese();

    // The picture a share carries.
    QPlatform::save(Sprite::createWithSpriteFrameName("share.png").get());

    auto frame = Sprite::createWithSpriteFrameName("frame.png");
    frame->setPosition(o.x + 0.5f * vs.width, o.y + 0.5f * vs.height);
    addChild(frame, 0, kTagFrame);
    const Size fs = frame->getContentSize();
    // Turns shares of the frame into a point in its coordinates: in a frame of 600 by 800, at(0.5,
    // 0.85) is (300, 680).
    auto at = [&fs](float fx, float fy) { return Vec2(fx * fs.width, fy * fs.height); };

    auto title = arialLabel(text("ReLifeTitle"), chinese ? 50 : 30, kTitleColor);
    title->setPosition(at(0.5f, 0.85f));
    frame->addChild(title);

    auto upperLine = Sprite::createWithSpriteFrameName("line.png");
    upperLine->setPosition(at(0.5f, 0.49f));
    frame->addChild(upperLine);
    auto lowerLine = Sprite::createWithSpriteFrameName("line.png");
    lowerLine->setPosition(at(0.5f, 0.27f));
    frame->addChild(lowerLine);
    // The line is positioned by its centre, so half its height is added to reach the edge the
    // monsters lie on.
    const float lineTop = upperLine->getPositionY() + 0.5f * upperLine->getContentSize().height;

    addMonster(frame, data->roleColorA, true, lineTop);
    addMonster(frame, data->roleColorB, false, lineTop);

    auto message = arialLabel(text("ReLifeWenZi"), chinese ? 30 : 25, Color3B::BLACK);
    message->setPosition(at(0.5f, 0.39f));
    frame->addChild(message);

    auto onPress = [this](MenuItem* item) { menuCallBack(item); };
    auto decline =
        captionedButton("button.png", "button-click.png", text("NoLife"), 35, kDeclineColor, onPress);
    decline->setTag(kTagDecline);
    decline->setPosition(at(0.27f, 0.15f));
    auto share = captionedButton("button.png", "button-click.png", text("Relife"), 40, kTitleColor, onPress);
    share->setTag(kTagShare);
    share->setMainButton(true);
    share->setPosition(at(0.73f, 0.15f));
    auto choices = Menu::create({decline.get(), share.get()});
    choices->setPosition(0, 0);
    frame->addChild(choices);

    MenuItem* close = addDialogCloseButton(frame, at(0.98f, 0.98f), kTagClose, onPress);
    // The back key (Escape, a pad's B) declines, as the close button does.
    handleKeyReleaseHere(this, [this, close] { menuCallBack(close); });
}

void GameShareGetLife::menuCallBack(Node* sender) {
    if (!sender) return;
    GameData* data = GameData::getInstance();
    playSounds("hit.wav");
    switch (sender->getTag()) {
    case kTagDecline:
    case kTagClose: {
        // The notification leads on to the end of the run, which must not find this dialog any more.
        auto keep = Ptr<Node>::share(this);
        // Removal can drop the last reference to this layer while its own button callback is still
        // running; keep holds it until the notification has been handled.
        removeFromParent();
        NotificationCenter::getInstance()->postNotification(kNoteDie);
        break;
    }
    case kTagShare:
        // Recorded before the share opens, so the request is already there whenever the outcome is
        // looked at.
        data->shareReviveRequested = 1;
        QPlatform::share(text("shareHelpwenzi"), PlatformLinks::storePage(StringMgr::isChinese()), "vize",
                         false);
        break;
    default:
        break;
    }
}
