/*
 * Closes a run with a board of scores, two monsters and three buttons. The constructor does the
 * bookkeeping first: it may show an ad, compares GameData's lastScore with the stored best and
 * saves a better one; init then builds the view from those results, so that order must hold.
 * Button presses reach menuCallBack, which picks the action by tag, while the back key has a
 * handler of its own. Both leave through leaveTo, whose flag stops a second departure.
 */
#include "screens/GameOver.h"

#include "core/ColorPair.h"
#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/services/UserDefault.h"
#include "platform/PlatformLinks.h"
#include "platform/QPlatform.h"
#include "play/GameRoles.h"
#include "play/GameScene.h"
#include "play/MonsterIdle.h"
#include "screens/CaptionedButton.h"
#include "screens/GameStartUI.h"
#include "screens/ScreenInput.h"
#include "screens/TimeLimitTips.h"

using namespace engine;

namespace {

const Color3B kRowColor(58, 55, 73);
const Color3B kBadgeColor(255, 34, 85);
const Color3B kBadgeRimColor(178, 20, 62);
constexpr float kBadgeTextWidth = 92;
constexpr int kAdsAfterStarts = 2;
constexpr int kAdEvery = 5; // the counter runs 1..4 between ads
constexpr int kZMonsters = 3;
constexpr float kRecordSoundDelay = 0.25f;
constexpr float kAgainFadeSeconds = 1.0f;
constexpr float kHomeFadeSeconds = 0.5f;
constexpr float kBackKeyFadeSeconds = 0.4f;

// With the menu at its parent's origin, the item's own position reads directly in the parent's
// coordinates.
Ptr<Menu> menuOf(MenuItem* item) {
    auto menu = Menu::createWithItem(item);
    menu->setPosition(0, 0);
    return menu;
}

Ptr<MenuItemSprite> button(const char* normal, const char* pressed, int tag, MenuItem::Callback onPress) {
    auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal),
                                       Sprite::createWithSpriteFrameName(pressed), std::move(onPress));
    item->setTag(tag);
    return item;
}

// A label of the score rows: anchored on its right (captions) or left (numbers) end.
void addRowText(Node* board, const std::string& text, float fontSize, float anchorX, Vec2 at) {
    auto label = arialLabel(text, fontSize, kRowColor);
    label->setAnchorPoint(Vec2(anchorX, 0.5f));
    label->setPosition(at);
    board->addChild(label);
}

} // namespace

Ptr<GameOver> GameOver::create() {
    return makeInit<GameOver>();
}

GameOver::GameOver() {
    GameData* data = GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    // Ads need a stored start count of at least 3. The first overlay finds the counter at 0 and
    // shows one; the next three count 2, 3 and 4, and the one reaching 5 shows another and falls
    // back to 1. Overlays 1, 5 and 9 thus get an ad, as long as nothing else touches the counter.
    if (store->getIntegerForKey(kKeyOpenGameCount, 0) > kAdsAfterStarts) {
        if (data->interstitialCounter == 0) {
            QPlatform::showGDTInterstitial();
            data->interstitialCounter = 1;
        } else if (++data->interstitialCounter == kAdEvery) {
            data->interstitialCounter = 1;
            QPlatform::showGDTInterstitial();
        }
    }
    // Only a strictly higher score is a record: 120 against a stored 120 leaves newRecord at 0.
    // Saving it here, before init, lets the best-score row show the new value.
    if (store->getIntegerForKey(kKeyTopScore, 0) < data->lastScore) {
        data->newRecord = 1;
        store->setIntegerForKey(kKeyTopScore, data->lastScore);
    } else {
        data->newRecord = 0;
    }
    // Sends the stored best, just updated if it was beaten, rather than this run's score.
    QPlatform::reportScore(store->getIntegerForKey(kKeyTopScore, 0), kLeaderboardId);
}

bool GameOver::init() {
    if (!Layer::init()) return false;
    claimAllTouches(this);
    initData();
    // Comes after initData so that the board already exists when the reminder goes up.
    if (QPlatform::getInstance()->timeLimitReached) showTimeLimitTips();
    return true;
}

void GameOver::initData() {
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 o = d->getVisibleOrigin();
    GameData* data = GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    const bool chinese = StringMgr::isChinese();
    const bool newBest = data->newRecord == 1;

    // The picture a share carries.
    QPlatform::save(Sprite::createWithSpriteFrameName("share.png").get());

    // Handled here: the run underneath must not see the back key as well.
    handleKeyReleaseHere(this, [this] {
        if (leaving) return;
        GameData::getInstance()->score = 0;
        leaveTo(GameStartUI::createScene(), kBackKeyFadeSeconds);
    });

    if (newBest) {
        auto fireworks = ParticleSystem::create("NewHighScore.plist");
        fireworks->setScale(0.3f);
        fireworks->setPosition(o.x + 0.5f * vs.width, o.y + 0.6f * vs.height);
        // Added before the board at the board's z-order: the stars rise from behind it and leave its
        // rows readable.
        addChild(fireworks, 0, kTagRecordEffect);
        runAction(Sequence::create(DelayTime::create(kRecordSoundDelay),
                                   CallFunc::create([this] { playPoJiLuSounds(); })));
    }

    auto board = Sprite::createWithSpriteFrameName("3_kuang.png");
    board->setPosition(o.x + 0.5f * vs.width, o.y + 0.5f * vs.height);
    addChild(board, 0, kTagBoard);
    const Size bs = board->getContentSize();
    auto at = [&bs](float fx, float fy) { return Vec2(fx * bs.width, fy * bs.height); };

    auto divider = Sprite::createWithSpriteFrameName("3_xian.png");
    divider->setPosition(at(0.5f, 0.35f));
    board->addChild(divider);

    // The two monsters of the ended run lie on the board's top edge.
    const float topEdge = board->getPositionY() + 0.5f * bs.height;
    const bool holiday = store->getIntegerForKey(kKeyFileChristmas, 0) == 1;
    // The first pass puts colour A right of the centre with a vertical flip, the second puts
    // colour B left of it without one. The anchor heights 0.3 and 0.7 mirror each other to match
    // the flip, and an anchor x of 1 sets the picture's right end on topEdge.
    for (const bool first : {true, false}) {
        const int colour = first ? data->roleColorA : data->roleColorB;
        auto monster = GameRoles::create(colour);
        // A colour that yields no monster costs only that figure; the rest of the overlay is still
        // built.
        if (!monster) continue;
        monster->allAction(colour);
        monster->setScale(0.9f);
        monster->setRotation(90);
        monster->setFlippedY(first);
        monster->setAnchorPoint(Vec2(1, first ? 0.3f : 0.7f));
        monster->setPosition(o.x + 0.5f * vs.width + (first ? 0.2f : -0.2f) * bs.width, topEdge);
        addChild(monster, kZMonsters);
        monster_idle::liven(monster.get(), colour, 0.9f, first ? 0.0f : 1.3f);
        if (!holiday) continue;
        auto hat = Sprite::createWithSpriteFrameName("maozi.png");
        hat->setRotation(0);
        hat->setFlippedY(first);
        const Size ms = monster->getContentSize();
        // These are the monster's own coordinates, so the hat turns with it. The heights repeat
        // the anchor's: on a 100-point-high picture the flipped monster wears it at 30, the other
        // at 70.
        hat->setPosition(0.1f * ms.width, (first ? 0.3f : 0.7f) * ms.height);
        monster->addChild(hat, monster_idle::kZWorn);
    }

    auto onPress = [this](MenuItem* item) { menuCallBack(item); };
    auto home = button("3_page_00.png", "3_page_01.png", kTagHome, onPress);
    // Home and share sit on the layer, spread by the board's width but at a height taken from the
    // screen; play again is a child of the board and uses board coordinates.
    home->setPosition(o.x + 0.5f * vs.width - 0.3f * bs.width, o.y + 0.23f * vs.height);
    addChild(menuOf(home), 1);
    auto share = button("3_share_00.png", "3_share_01.png", kTagShare, onPress);
    share->setPosition(o.x + 0.5f * vs.width + 0.3f * bs.width, o.y + 0.23f * vs.height);
    addChild(menuOf(share), 1);
    auto again = button("3_again_00.png", "3_again_01.png", kTagAgain, onPress);
    again->setPosition(at(0.5f, 0.18f));
    again->setMainButton(true);
    board->addChild(menuOf(again), 1);

    // Captions end at 0.5 of the board's width and numbers begin at 0.55, so the gap stays put
    // however long either grows.
    addRowText(board, StringMgr::getInstance()->getValue("Score"), chinese ? 80 : 55, 1, at(0.5f, 0.74f));
    addRowText(board, std::to_string(data->lastScore), chinese ? 80 : 60, 0, at(0.55f, 0.74f));

    if (newBest) {
        auto badge = Scale9Sprite::create("bg1.jpg");
        badge->setColor(kBadgeColor);
        badge->setPreferredSize(Size(100, 40));
        badge->setAnchorPoint(Vec2(0, 0.5f));
        badge->setPosition(at(0.7f, 0.62f));
        badge->runAction(RepeatForever::create(Blink::create(0.5f, 1)));
        board->addChild(badge, 0, kTagBadge);
        // The text hangs on the board, not on the badge, so the blinking does not hide it; being
        // added later, it is drawn over the badge.
        auto badgeText = arialLabel(StringMgr::getInstance()->getValue("NewRecord"), 25, Color3B::WHITE);
        badgeText->setPosition(at(0.8f, 0.62f));
        // The badge blinks; the rim keeps the white text readable on the cream board while it is off.
        addTextRim(badgeText.get(), kBadgeRimColor, 2);
        fitToWidth(badgeText.get(), kBadgeTextWidth);
        board->addChild(badgeText);
    }

    addRowText(board, StringMgr::getInstance()->getValue("BestScore"), 50, 1, at(0.5f, 0.52f));
    addRowText(board, std::to_string(store->getIntegerForKey(kKeyTopScore, 0)), 50, 0, at(0.55f, 0.52f));
}

void GameOver::menuCallBack(Node* sender) {
    GameData* data = GameData::getInstance();
    // menuLocked is shared through GameData, while inputAllowed and leaving belong to this
    // overlay; one of them is enough to drop a press.
    if (!sender || data->menuLocked >= 1 || !inputAllowed || leaving) return;
    switch (sender->getTag()) {
    case kTagAgain:
        playSounds("hit.wav");
        data->menuLocked = 1;
        // The colours and the score are reset before createScene runs, so whatever it reads while
        // building is already fresh.
        newRoleColorPair();
        data->score = 0;
        leaveTo(GameScene::createScene(), kAgainFadeSeconds);
        break;
    case kTagShare:
        playSounds("hit.wav");
        // Sharing takes no lock: the overlay stays, and its buttons go on working afterwards.
        shareGame();
        break;
    case kTagHome:
        playSounds("hit.wav");
        data->menuLocked = 1;
        data->score = 0;
        leaveTo(GameStartUI::createScene(), kHomeFadeSeconds);
        break;
    default:
        break;
    }
}

// By value on purpose: the next scene is held until the director has taken it.
void GameOver::leaveTo(Ptr<Scene> next, float fadeSeconds) { // NOLINT(performance-unnecessary-value-param)
    leaving = true;
    Director::getInstance()->replaceSceneWithFade(next.get(), fadeSeconds, Color3B::WHITE);
}

std::string GameOver::shareMessage(int score) {
    // The text is an asset: it is never used as a format, only its first "%d" is replaced.
    std::string message = StringMgr::getInstance()->getValue("shareEndwenzi");
    const std::string number = std::to_string(score);
    // The 2 is the length of "%d": the text "Got %d!" with score 120 becomes "Got 120!". Without
    // the mark the text goes out unchanged, and a second mark would stay as it is.
    if (const size_t at = message.find("%d"); at != std::string::npos) message.replace(at, 2, number);
    return message;
}

void GameOver::shareGame() {
    QPlatform::share(shareMessage(GameData::getInstance()->lastScore),
                     PlatformLinks::storePage(StringMgr::isChinese()), "vize", false);
}

void GameOver::playPoJiLuSounds() {
    playSounds("newHighScore.mp3");
}

void GameOver::showTimeLimitTips() {
    // Makes menuCallBack ignore the buttons from here on; nothing in this class sets it back to
    // true.
    inputAllowed = false;
    TimeLimitTips::showOn(this);
}
