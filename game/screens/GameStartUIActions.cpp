// The title screen's animations: the corner fan, the elements leaving and returning around the
// sub-screens, the departure when a run starts, and the holiday intro.
#include "screens/GameStartUI.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "play/GameRoles.h"
#include "play/GameSprite.h"
#include "play/MonsterIdle.h"

#include <iomanip>
#include <sstream>

using namespace engine;

namespace {

Size visibleSize() {
    return Director::getInstance()->getVisibleSize();
}
Vec2 visibleOrigin() {
    return Director::getInstance()->getVisibleOrigin();
}
// The burst, the falling heart and the heart particles share this one point, so changing the
// shares here moves them together. With a 640 x 960 visible area at origin (0, 0) it is (320,
// 163.2).
Vec2 startButtonSpot() {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    return {o.x + 0.5f * vs.width, o.y + 0.17f * vs.height};
}

// Only builds the action: the wait starts when a node runs the result.
Ptr<Sequence> delayThen(float seconds, std::function<void()> then) {
    return Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then)));
}

int64_t holidayEndTime() {
    std::tm t{};
    std::istringstream in(GameStartUI::kHolidayEnd);
    in >> std::get_time(&t, "%Y-%m-%d %H:%M:%S");
    // A negative value leaves it to the time conversion to find out whether daylight saving
    // applies on that date; the zero from the initialiser would claim standard time.
    t.tm_isdst = -1;
    return makeLocalTime(t);
}

} // namespace

// ---- Holiday ------------------------------------------------------------------------------------------

bool GameStartUI::isChristmas() {
    // The comparison is strict, so the holiday is already over at the end time itself.
    const bool holiday = wallTime() < holidayEndTime();
    // The 0 is written as well as the 1, so a flag stored during the holiday is cleared by the
    // first call after it.
    UserDefault::getInstance()->setIntegerForKey(kKeyFileChristmas, holiday ? 1 : 0);
    return holiday;
}

// Reads the stored flag and not the clock, so the answer is as old as the last isChristmas() call.
// A key that was never stored counts as no holiday.
bool GameStartUI::holidayMode() const {
    return UserDefault::getInstance()->getIntegerForKey(kKeyFileChristmas, 0) == 1;
}

// The counter lives in GameData and not in this layer, so building a new title screen does not by
// itself replay the effect. It is raised before the logo is looked up: without a logo the shout
// still plays and the one showing is used up.
void GameStartUI::playCollisionEffect() {
    GameData* data = GameData::getInstance();
    if (!holidayMode() || data->holidayEffectCount != 0) return;
    ++data->holidayEffectCount;
    playSounds("santaclausshoutmerry.mp3");
    Node* logo = getChildByTag(kTagLogo);
    if (!logo) return;
    auto sugar = ParticleSystem::create("sugar.plist");
    // These are the logo's own coordinates, since the particles become its child and travel with
    // it.
    sugar->setPosition(0.5f * logo->getContentSize().width, 0.1f * logo->getContentSize().height);
    logo->addChild(sugar);
}

// Sends the node up past the top edge and only then calls showTitle(), from inside the node's own
// sequence.
void GameStartUI::titleHandleCallBack(Node* node) {
    if (!node) return;
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    node->runAction(
        Sequence::create(MoveTo::create(0.5f, Vec2(o.x + 0.5f * vs.width, o.y + 1.65f * vs.height)),
                         CallFunc::create([this] { showTitle(); })));
}

void GameStartUI::showTitle() {
    const Size vs = visibleSize();
    runAction(delayThen(0.3f, [] { playSounds("move.mp3"); }));
    // The old logo runs the call that brought us here; removing it from inside its own action is safe.
    removeChildByTag(kTagLogo);
    addLogo(StringMgr::isChinese() ? "1_logo.png" : "1_logo_en.png");
    // The drop is relative: the logo comes to rest 0.7 of the visible height below where addLogo()
    // placed it. allElementMoveOutAction() lifts it by the same distance.
    getChildByTag(kTagLogo)->runAction(
        EaseBackInOut::create(MoveBy::create(0.5f, Vec2(0, -0.7f * vs.height))));
    // Set as the drop begins, not when the logo has landed half a second later.
    buttonsEnabled = 1;
}

// ---- Corner fan -----------------------------------------------------------------------------------------

void GameStartUI::hideBackgroundAction(int mode) {
    if (!fanMenu) return;
    if (mode == 1) {
        // A bounce lasts 0.43 s. One that is still running is stopped first, because two of them
        // would both write the scale in every step.
        fanMenu->stopActionByTag(kTagFanBounce);
        auto bounce = Sequence::create(ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.08f, 1.1f),
                                       ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.15f, 1.0f));
        bounce->setTag(kTagFanBounce);
        fanMenu->runAction(bounce);
    } else if (mode == 2) {
        // One pulse takes three seconds, and the action repeats until something stops it.
        fanMenu->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(1.0f, 0.9f), ScaleTo::create(1.0f, 0.95f), ScaleTo::create(1.0f, 1.0f))));
    }
}

void GameStartUI::hideBackgroundOutAndInAction(int mode) {
    if (!fanPanel) return;
    if (mode == 1) {
        // The flag changes at once, while the panel needs another 0.1 s to reach its size.
        fanClosed = false;
        fanPanel->setScale(0.01f);
        fanPanel->runAction(ScaleTo::create(0.1f, 1.0f));
    } else if (mode == 2) {
        fanClosed = true;
        fanPanel->runAction(ScaleTo::create(0.1f, 0.01f));
    }
}

// Items count from 1, and numbers outside the list are ignored. The first ScaleTo goes from 0.1 to
// 0.1, so it acts as a wait that staggers the buttons: item 3 uses fanItemMenus[2], stays tiny for
// 0.2 s and is full size at 0.3 s.
void GameStartUI::allAction(int item) {
    if (item < 1 || item > static_cast<int>(fanItemMenus.size())) return;
    Menu* menu = fanItemMenus[item - 1];
    menu->setScale(0.1f);
    const float wait = item <= 2 ? 0.1f : 0.2f;
    menu->runAction(Sequence::create(ScaleTo::create(wait, 0.1f), ScaleTo::create(0.1f, 1.0f)));
}

// ---- Around the sub-screens -------------------------------------------------------------------------------

void GameStartUI::allElementMoveOutAction() {
    // Every move is relative, so each call must be answered by one allElementMoveInAction() before
    // the next; two calls in a row would push everything twice as far. On a 960-point-high area
    // the logo rises 672 points. The slowest moves take one second.
    const Size vs = visibleSize();
    if (Node* logo = getChildByTag(kTagLogo))
        logo->runAction(MoveBy::create(0.5f, Vec2(0, 0.7f * vs.height)));
    if (livesMenu) livesMenu->runAction(MoveBy::create(1.0f, Vec2(0, 0.5f * vs.height)));
    if (fanMenu) fanMenu->runAction(MoveBy::create(1.0f, Vec2(0, -0.5f * vs.height)));
    if (startMenu) startMenu->runAction(MoveBy::create(1.0f, Vec2(0, -0.5f * vs.height)));
    for (auto& spirit : titleSprites)
        spirit->runAction(MoveBy::create(0.7f, Vec2(-vs.width, 0)));
    for (GameRoles* role : {roleA.get(), roleB.get()})
        if (role) role->runAction(MoveBy::create(0.7f, Vec2(-vs.width, 0)));
}

// Undoes allElementMoveOutAction() with the opposite distances, so a distance changed in one must
// be changed in the other. Durations and easing may differ, since they do not affect where an
// element comes to rest.
void GameStartUI::allElementMoveInAction() {
    const Size vs = visibleSize();
    runAction(delayThen(0.3f, [] { playSounds("move.mp3"); }));
    if (Node* logo = getChildByTag(kTagLogo))
        logo->runAction(EaseBackInOut::create(MoveBy::create(0.7f, Vec2(0, -0.7f * vs.height))));
    if (livesMenu)
        livesMenu->runAction(EaseBackInOut::create(MoveBy::create(1.0f, Vec2(0, -0.5f * vs.height))));
    if (fanMenu) fanMenu->runAction(MoveBy::create(1.0f, Vec2(0, 0.5f * vs.height)));
    if (startMenu) startMenu->runAction(MoveBy::create(0.5f, Vec2(0, 0.5f * vs.height)));
    for (auto& spirit : titleSprites)
        spirit->runAction(EaseBackInOut::create(MoveBy::create(1.0f, Vec2(vs.width, 0))));
    for (GameRoles* role : {roleA.get(), roleB.get()})
        if (role) role->runAction(EaseBackInOut::create(MoveBy::create(0.7f, Vec2(vs.width, 0))));
}

// ---- Departure --------------------------------------------------------------------------------------------

void GameStartUI::xinEffect() {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    auto burst = Sprite::createWithSpriteFrameName("starburst.png");
    burst->setPosition(startButtonSpot());
    addChild(burst, 4);
    // Ten degrees every 0.1 s make a full turn in 3.6 s. The burst lies at z-order 4, behind the
    // heart at 10.
    burst->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));

    auto heart = Sprite::createWithSpriteFrameName("7_xin.png");
    heart->setPosition(o.x + 0.75f * vs.width, o.y + 0.95f * vs.height);
    // xinEffect2() finds the heart again by this tag.
    addChild(heart, 10, kTagHeart);
    heart->runAction(Sequence::create(MoveTo::create(0.6f, startButtonSpot()),
                                      CallFunc::create([this] { xinEffect2(); })));
}

// Runs as the last part of the heart's own sequence. The heart is hidden and remains a child, and
// the particles take over at the spot it has just reached.
void GameStartUI::xinEffect2() {
    if (Node* heart = getChildByTag(kTagHeart)) heart->setVisible(false);
    playSounds("useHeart.mp3");
    auto fly = ParticleSystem::create("heartFly.plist");
    fly->setPosition(startButtonSpot());
    addChild(fly, 10);
}

// The spirits keep their x and leave over the top within 0.5 s. The follow-up at 0.7 s hides them
// once they are out of view and starts the two monsters.
void GameStartUI::allSpriteFlingAction() {
    const Size vs = visibleSize();
    const Vec2 o = visibleOrigin();
    for (auto& spirit : titleSprites)
        spirit->runAction(MoveTo::create(0.5f, Vec2(spirit->getPositionX(), o.y + 1.2f * vs.height)));
    runAction(delayThen(0.7f, [this] { hideAllSprite(); }));
}

void GameStartUI::hideAllSprite() {
    for (auto& spirit : titleSprites)
        spirit->setVisible(false);
    if (roleA) roleSpriteFlyingAction(roleA, 1);
    if (roleB) roleSpriteFlyingAction(roleB, 2);
}

// Two sequences run side by side: one changes only the scale, the other rotation and position, so
// they do not disturb each other. The squash and stretch last until 0.4 s, the take-off starts at
// 0.35 s, and the monster is a full visible height up at 0.75 s.
void GameStartUI::roleSpriteFlyingAction(GameRoles* monster, int which) {
    if (!monster) return;
    const Size vs = visibleSize();
    monster_idle::holdBreath(monster);
    monster->runAction(Sequence::create(EaseSineIn::create(ScaleTo::create(0.2f, 0.5f, 1.0f)),
                                        EaseSineOut::create(ScaleTo::create(0.2f, 1.1f, 1.0f))));
    monster->runAction(Sequence::create(DelayTime::create(0.35f),
                                        Spawn::create(RotateTo::create(0.05f, which == 1 ? 180.0f : 0.0f),
                                                      MoveBy::create(0.4f, Vec2(0, vs.height)))));
    // The wait runs on the layer and fires just after the take-off begins. With both monsters
    // present the sound is asked for twice, once for each.
    runAction(delayThen(0.4f, [this] { playSoundsRoleKeepSprite(); }));
}

void GameStartUI::playSoundsRoleKeepSprite() {
    playSounds("fly2.mp3");
}
