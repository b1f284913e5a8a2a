// Construction, set-up, the frame step and the button callback of the title screen.
#include "screens/GameStartUI.h"

#include "achievements/GameAchievement.h"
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
#include "platform/QPlatform.h"
#include "play/GameRoles.h"
#include "play/GameScene.h"
#include "play/GameSprite.h"
#include "play/MonsterIdle.h"
#include "scenery/GameCollection.h"
#include "screens/GameSettingLayer.h"
#include "screens/ProgressNotice.h"
#include "screens/ScreenInput.h"
#include "screens/TimeLimitTips.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr const char* kFont = "Arial";
// Shrinks the size 35 text to an effective 28. update applies it again on each frame.
constexpr float kLivesLabelScale = 0.8f;
/// White text vanishes on the pale pill of the lives indicator.
constexpr Color3B kLivesLabelColor{226, 40, 90};
// Distance per frame, not per second: at 60 frames a second a cloud drifts 48 units in a second.
constexpr float kCloudStep = 0.8f;
constexpr int kRowCount = 5; ///< rows of seven spirits; the special kind 36 has no row of its own

// A position as shares of the visible area. The clouds in initData use it too.
struct SpiritSpot {
    float fx, fy;
};
constexpr SpiritSpot kSpiritSpots[7] = {{0.2f, 0.43f}, {0.3f, 0.56f}, {0.4f, 0.48f}, {0.5f, 0.38f},
                                        {0.6f, 0.45f}, {0.7f, 0.52f}, {0.8f, 0.41f}};

// One button on the fold-out panel; fx and fy are shares of the panel's size, not of the screen's.
struct FanItem {
    const char* frame;
    int tag;
    float fx, fy;
};
// In the order allAction numbers them: settings, achievements, leaderboard, collection.
constexpr FanItem kFanItems[4] = {{"1_set1.png", GameStartUI::kTagSettings, 0.12f, 0.73f},
                                  {"1_chengjiu1.png", GameStartUI::kTagAchievements, 0.4f, 0.66f},
                                  {"1_paihang1.png", GameStartUI::kTagLeaderboard, 0.73f, 0.15f},
                                  {"1_shouji.png", GameStartUI::kTagCollection, 0.63f, 0.45f}};

Size visibleSize() {
    return Director::getInstance()->getVisibleSize();
}
Vec2 visibleOrigin() {
    return Director::getInstance()->getVisibleOrigin();
}

// Both states get a sprite of their own even when the frame names are equal, because a node can
// have just one parent.
Ptr<MenuItemSprite> frameButton(const std::string& normal, const std::string& pressed,
                                MenuItem::Callback callback) {
    return MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal),
                                  Sprite::createWithSpriteFrameName(pressed), std::move(callback));
}

} // namespace

Ptr<Scene> GameStartUI::createScene() {
    auto scene = Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Ptr<GameStartUI> GameStartUI::create() {
    return makeInit<GameStartUI>();
}

GameStartUI::GameStartUI() {
    // Pressing start, or help in the settings, leaves the lock at 1 when the scene is replaced. A
    // new title has to clear it, or its buttons would stay dead.
    GameData::getInstance()->menuLocked = 0;
}

GameStartUI::~GameStartUI() = default;

bool GameStartUI::init() {
    if (!Layer::init()) return false;
    claimAllTouches(this);

    GameData* data = GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    // Both settings default to on when the store has no entry. They are loaded before the menu
    // music is requested and before the settings panel can read them for its knobs.
    data->musicOn = store->getBoolForKey(kKeyPlayBackground, true);
    data->soundOn = store->getBoolForKey(kKeyPlaySounds, true);
    playBackGroundMusic("menu.mp3");

    initData();
    // Comes after initData, so the tips are added to a title that is already complete.
    if (QPlatform::getInstance()->timeLimitReached) showTimeLimitTips();
    return true;
}

// Builds the title from back to front and starts its entrance. Node pointers such as livesLabel,
// fanPanel and startMenu are kept without ownership; the nodes belong to the tree under this
// layer. The update step is scheduled last, once the nodes it touches exist.
void GameStartUI::initData() {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    GameData* data = GameData::getInstance();
    titleSprites.clear();
    isChristmas();

    auto background = Scale9Sprite::create("bg1.jpg");
    background->setPreferredSize(vs);
    background->setColor(Color3B(207, 253, 242));
    background->setAnchorPoint(Vec2(0.5f, 0));
    background->setPosition(o.x + 0.5f * vs.width, o.y);
    addChild(background, 0);

    auto keys = EventListenerKeyboard::create();
    // The key code is not looked at, so releasing any key that reaches this listener ends the
    // application. A screen on top has to take the key itself, as the settings panel does.
    keys->onKeyReleased = [](KeyCode, Event*) { Director::getInstance()->end(); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    // The festive logo needs both the holiday mode and an effect count of 0. The same flag decides
    // at the end of this method how the buttons become active.
    const bool holidayLogo = holidayMode() && data->holidayEffectCount == 0;
    addLogo(holidayLogo ? "1_logo_en2.png" : StringMgr::isChinese() ? "1_logo.png" : "1_logo_en.png");
    Node* logo = getChildByTag(kTagLogo);
    // The target is worked out from the logo's current position, so addLogo has to run first. The
    // top edge falls from 1.9 to 1.2 of the visible height in 0.7 seconds, and the collision
    // effect follows after a pause of another 0.7.
    logo->runAction(
        Sequence::create(EaseBackInOut::create(MoveTo::create(
                             0.7f, Vec2(logo->getPositionX(), logo->getPositionY() - 0.7f * vs.height))),
                         DelayTime::create(0.7f), CallFunc::create([this] { playCollisionEffect(); })));

    runDelayed(0.3f, [] { playSounds("move.mp3"); });

    // A menu item without a callback: it serves as an indicator and does nothing when pressed.
    auto lives = MenuItemSprite::create(Sprite::createWithSpriteFrameName("1_tili.png"), nullptr, nullptr);
    lives->setPosition(o.x + 0.85f * vs.width, o.y + 0.95f * vs.height);
    auto label = Label::createWithSystemFont("MAX", kFont, 35);
    const Size ls = lives->getContentSize();
    label->setPosition(0.47f * ls.width, 0.5f * ls.height);
    label->setScale(kLivesLabelScale);
    label->setColor(kLivesLabelColor);
    lives->addChild(label);
    livesLabel = label.get();
    auto livesHolder = Menu::createWithItem(lives);
    livesHolder->setPosition(0, 0);
    addChild(livesHolder, 2, kTagLivesMenu);
    livesMenu = livesHolder.get();

    initRoleAndSprite();

    const SpiritSpot clouds[3] = {{0.6f, 0.9f}, {0.9f, 0.7f}, {0.1f, 0.6f}};
    for (int i = 0; i < 3; ++i) {
        auto cloud = Sprite::createWithSpriteFrameName("1_yun.png");
        cloud->setPosition(o.x + clouds[i].fx * vs.width, o.y + clouds[i].fy * vs.height);
        // cloudMove finds the clouds again by tag, so kTagCloud1 to kTagCloud3 must be consecutive
        // numbers.
        addChild(cloud, 0, kTagCloud1 + i);
    }

    // This sprite is used for its width alone and is not added to the layer.
    auto building = Sprite::createWithSpriteFrameName("1_jianzu.png");
    const float b = building->getContentSize().width;
    const float cx = o.x + 0.5f * vs.width;
    // Three pieces side by side, one building width apart: with a centre of 320 and a width of 640
    // they stand at -320, 320 and 960. The outer two are mirrored, so that equal edges meet at the
    // seams. Comparing floats exactly is fine here, as the first x is a copy of cx.
    for (float x : {cx, cx - b, cx + b}) {
        auto piece = Sprite::createWithSpriteFrameName("1_jianzu.png");
        piece->setAnchorPoint(Vec2(0.5f, 0));
        piece->setPosition(x, o.y);
        piece->setFlippedX(x != cx);
        addChild(piece, 1);
    }

    auto fan = frameButton("1_anniu.png", "1_anniu.png", [this](MenuItem* s) { menuCallBack(s); });
    fan->setTag(kTagFanButton);
    fan->setAnchorPoint(Vec2(0, 0));
    fan->setPosition(0, 0);
    auto fanHolder = Menu::createWithItem(fan);
    fanHolder->setAnchorPoint(Vec2(0, 0));
    fanHolder->setPosition(0, 0);
    addChild(fanHolder, 2, kTagFanMenu);
    fanMenu = fanHolder.get();
    hideBackgroundAction(2);

    const bool chinese = StringMgr::isChinese();
    auto start =
        frameButton(chinese ? "1_begin_cn.png" : "1_begin_en.png",
                    chinese ? "1_begin_cn.png" : "1_begin_en.png", [this](MenuItem* s) { menuCallBack(s); });
    start->setTag(kTagStart);
    start->setMainButton(true);
    // The button sits at the origin of its holder and the holder carries the screen position. The
    // endless pulse scales the holder about that origin, which is the button's centre, so the
    // button grows and shrinks in place.
    start->setPosition(0, 0);
    auto startHolder = Menu::createWithItem(start);
    startHolder->setAnchorPoint(Vec2(0, 0));
    startHolder->setPosition(o.x + 0.5f * vs.width, o.y + 0.17f * vs.height);
    addChild(startHolder, 5, kTagStartMenu);
    startHolder->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 0.95f), ScaleTo::create(1.0f, 1.05f))));
    startMenu = startHolder.get();

    auto panel = Sprite::createWithSpriteFrameName("1_kuang1.png");
    // The panel starts folded to a hundredth of its size. With its anchor at the lower left it
    // unfolds out of the screen's corner.
    panel->setScale(0.01f);
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(o);
    addChild(panel, 5);
    fanPanel = panel.get();
    const Size ps = panel->getContentSize();
    fanItemMenus.clear();
    for (const FanItem& f : kFanItems) {
        auto item = frameButton(f.frame, f.frame, [this](MenuItem* s) { menuCallBack(s); });
        item->setTag(f.tag);
        item->setPosition(0, 0);
        auto holder = Menu::createWithItem(item);
        holder->setAnchorPoint(Vec2(0, 0));
        holder->setPosition(f.fx * ps.width, f.fy * ps.height);
        // As children of the panel the buttons scale with it. They are stored in table order, so
        // reordering kFanItems also changes which button each number given to allAction means.
        panel->addChild(holder, 1);
        fanItemMenus.push_back(holder.get());
    }

    // On the holiday path the buttons are not enabled here; the logo's handler is called after
    // four seconds instead. menuCallBack drops presses while buttonsEnabled is 0.
    if (holidayLogo)
        runDelayed(4.0f, [this] { titleHandleCallBack(getChildByTag(kTagLogo)); });
    else
        buttonsEnabled = 1;
    scheduleUpdate();
}

// Gives the number just below the first spirit of the row that holds the stored kind; callers add
// 1 to 7. Kind 7 gives 0 and kind 8 gives 7. Kind 36 would be a sixth row, (36 - 1) / 7 = 5, and
// is held at 4, which gives 28. Zero and negative values end in the first row.
int GameStartUI::rowBase(int collision) {
    // A damaged store can hold any number: keep the row among the five that exist.
    const int row = std::clamp((collision - 1) / 7, 0, kRowCount - 1);
    return 7 * row;
}

void GameStartUI::initRoleAndSprite() {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    GameData* data = GameData::getInstance();
    newRoleColorPair();

    const int base = rowBase(UserDefault::getInstance()->getIntegerForKey(kKeyCollision, 0));
    for (int i = 1; i <= 7; ++i) {
        auto spirit = GameSprite::create(base + i);
        // A kind that cannot be built leaves its spot empty, so titleSprites can hold fewer than
        // seven.
        if (!spirit) continue;
        spirit->swingAction(base + i);
        spirit->setScale(0.65f);
        spirit->setPosition(o.x + kSpiritSpots[i - 1].fx * vs.width,
                            o.y + kSpiritSpots[i - 1].fy * vs.height);
        addChild(spirit, 3);
        auto sparkle = ParticleSystem::create("eup.plist");
        const Size ss = spirit->getContentSize();
        // Placed in the spirit's own coordinates, so the sparkle follows its swinging and shares
        // its scale of 0.65.
        sparkle->setPosition(0.5f * ss.width, 0.35f * ss.height);
        spirit->addChild(sparkle);
        titleSprites.push_back(spirit);
    }

    roleA = GameRoles::create(data->roleColorA);
    roleB = GameRoles::create(data->roleColorB);
    // With either monster missing, the rest of the method is skipped, including the hats and the
    // glow.
    if (!roleA || !roleB) return;
    roleA->allAction(data->roleColorA);
    roleB->allAction(data->roleColorB);
    // The monsters are turned by a quarter, so their height becomes their extent along the ground.
    const float hA = roleA->getContentSize().height;
    const float groundY = o.y + 0.227f * vs.height - 1;
    roleA->setRotation(90);
    roleA->setFlippedY(true);
    roleA->setAnchorPoint(Vec2(1, 0.3f));
    // The anchor lies 0.3 of the height in from the inner edge, and adding 0.3 * hA cancels that,
    // so the inner edge lands exactly at 0.58 of the width. With hA 200 and a width of 640 the
    // anchor is at 431.2 and the edge at 371.2. The second monster mirrors this at 0.42, given
    // equal heights.
    roleA->setPosition(o.x + 0.58f * vs.width + 0.3f * hA, groundY);
    addChild(roleA, 3);
    roleB->setRotation(90);
    roleB->setAnchorPoint(Vec2(1, 0.7f));
    roleB->setPosition(o.x + 0.42f * vs.width - 0.3f * hA, groundY);
    addChild(roleB, 3);
    // out of step, so the two never blink together
    monster_idle::liven(roleA.get(), data->roleColorA, 1.0f, 0.0f);
    monster_idle::liven(roleB.get(), data->roleColorB, 1.0f, 1.3f);

    if (holidayMode()) {
        auto hatA = Sprite::createWithSpriteFrameName("maozi.png");
        hatA->setFlippedY(true);
        hatA->setPosition(0.1f * roleA->getContentSize().width, 0.3f * roleA->getContentSize().height);
        roleA->addChild(hatA, monster_idle::kZWorn);
        auto hatB = Sprite::createWithSpriteFrameName("maozi.png");
        hatB->setPosition(0.1f * roleB->getContentSize().width, 0.7f * roleB->getContentSize().height);
        roleB->addChild(hatB, monster_idle::kZWorn);
    }

    auto glow = ParticleSystem::create("menuEf.plist");
    // The emitter sits 100 units below the visible area, so just what rises from it is seen.
    glow->setPosition(o.x + 0.5f * vs.width, o.y - 100);
    addChild(glow);
}

void GameStartUI::update(float) {
    if (livesLabel) {
        livesLabel->setString("MAX");
        livesLabel->setScale(kLivesLabelScale);
    }
    cloudMove();
    // A store that stops or starts saving while the title shows changes the note at once.
    showProgressNotice(!UserDefault::getInstance()->isPersistent());
    GameData* data = GameData::getInstance();
    if (data->titleMoveInPending) {
        // Cleared before the move-in starts, so one closed screen brings the elements back once
        // and not on each following frame.
        data->titleMoveInPending = false;
        allElementMoveInAction();
    }
}

// Called on each frame. The note is built the first time it is needed and afterwards just shown or
// hidden. If building fails the pointer stays null, and the next frame tries again.
void GameStartUI::showProgressNotice(bool needed) {
    if (needed && !progressNotice) {
        const Size vs = visibleSize();
        const Vec2 o = visibleOrigin();
        // Between the logo and the spirits: no button is there, and the sub-screens slide over it.
        auto notice =
            createProgressNotice(UserDefault::getInstance()->persistenceProblem(),
                                 Vec2(o.x + 0.5f * vs.width, o.y + 0.61f * vs.height), 0.84f * vs.width);
        if (!notice) return;
        addChild(notice, kZProgressNotice);
        progressNotice = notice.get();
    }
    if (progressNotice) progressNotice->setVisible(needed);
}

void GameStartUI::cloudMove() {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    for (int tag : {kTagCloud1, kTagCloud2, kTagCloud3}) {
        Node* cloud = getChildByTag(tag);
        if (!cloud) continue;
        const float w = cloud->getContentSize().width;
        cloud->setPositionX(cloud->getPositionX() - kCloudStep);
        // A cloud whose centre is more than a quarter of its width left of zero starts over with
        // its left edge on the right border. With a width of 200 and a visible width of 640 it
        // jumps from just under -50 to 740.
        if (cloud->getPositionX() + 0.25f * w < 0) cloud->setPositionX(o.x + vs.width + 0.5f * w);
    }
}

void GameStartUI::menuCallBack(Node* sender) {
    GameData* data = GameData::getInstance();
    // Four separate gates: a missing sender, the time limit tips, the holiday entrance, and the
    // lock held by an open settings panel or a started run.
    if (!sender || !inputAllowed || buttonsEnabled == 0 || data->menuLocked >= 1) return;
    playSounds("hit.wav");
    switch (sender->getTag()) {
    case kTagFanButton:
        hideBackgroundAction(1);
        // Passes 1 to open a closed fan and 2 to fold an open one. The branches that leave the
        // title pass 2 as well, so the fan is folded whatever its state.
        hideBackgroundOutAndInAction(fanClosed ? 1 : 2);
        for (int n = 1; n <= 4; ++n)
            allAction(n);
        break;
    case kTagSettings:
        openSubScreen(GameSettingLayer::create(), false);
        break;
    case kTagAchievements:
        openSubScreen(GameAchievement::create(), true);
        break;
    case kTagCollection:
        openSubScreen(GameCollection::create(), true);
        break;
    case kTagLeaderboard:
        // The leaderboard adds no node to this layer, so the title's elements stay where they are.
        hideBackgroundOutAndInAction(2);
        QPlatform::showLeaderboard();
        break;
    case kTagStart:
        hideBackgroundOutAndInAction(2);
        xinEffect();
        data->guideExitTarget = 2;
        // The guide runs unless the stored value is exactly 1. On a fresh store the key reads as
        // 0, so the first game is a guided one.
        data->guideMode = UserDefault::getInstance()->getIntegerForKey(kKeyFirstGameScene, 0) != 1;
        // Locks out a second press during the 1.2 seconds before the scene changes, which would
        // otherwise queue another game.
        data->menuLocked = 1;
        allSpriteFlingAction();
        runDelayed(1.2f, [this] { stratGame(); });
        break;
    default:
        break;
    }
}

void GameStartUI::openSubScreen(Lent<Node> screen, bool easeBackOut) {
    hideBackgroundOutAndInAction(2);
    // Without a screen nothing would ever bring the title's elements back, so they stay.
    if (!screen) return;
    allElementMoveOutAction();
    // The screen starts one of its own widths to the right and slides to the origin in half a
    // second. Its z order is that of the sub-screens, above the title.
    screen->setPosition(screen->getContentSize().width, 0);
    addChild(screen, kZSubScreen);
    auto slide = MoveTo::create(0.5f, Vec2(0, 0));
    if (easeBackOut)
        screen->runAction(EaseBackOut::create(slide));
    else
        screen->runAction(EaseBackInOut::create(slide));
}

void GameStartUI::stratGame() {
    Director::getInstance()->replaceSceneWithFade(GameScene::createScene(), 1.2f, Color3B::WHITE);
}

void GameStartUI::showTimeLimitTips() {
    // From here on menuCallBack ignores the title's buttons.
    inputAllowed = false;
    TimeLimitTips::showOn(this);
}

void GameStartUI::addLogo(const char* frame) {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    auto logo = Sprite::createWithSpriteFrameName(frame);
    logo->setAnchorPoint(Vec2(0.5f, 1));
    // The top edge starts at 1.9 of the visible height, well above the screen; initData then lets
    // the logo drop from there.
    logo->setPosition(o.x + 0.5f * vs.width, o.y + 1.9f * vs.height);
    addChild(logo, 2, kTagLogo);
}

// The wait is an action of this layer and ends with it, so callbacks that capture this do not run
// after the layer is gone.
void GameStartUI::runDelayed(float seconds, std::function<void()> then) {
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then))));
}
