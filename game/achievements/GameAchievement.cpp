/*
 * Lists the achievements in a table that fills its rows on request and slides away on back.
 * initData creates the table with this layer as its data source, and reloadData makes it ask for
 * the count, the size and the rows. Each row goes through fillCell, which reads the stored
 * counters at that moment and picks a stamp, a box or a bar. Construction sets the shared
 * menuLocked flag; menuCallBack clears it, starts the slide out and leaves titleMoveInPending set
 * for the title.
 */
#include "achievements/GameAchievement.h"

#include "achievements/AchievementLadder.h"
#include "achievements/AchievementProgress.h"
#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StringMgr.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "screens/ScreenInput.h"

using namespace engine;

namespace {

constexpr const char* kFont = "Arial";
const Color3B kInk(51, 50, 130);
const Color3B kDoneInk(254, 52, 103);
// The list is 0.8 of the visible height, so 0.8 / 0.12 shows between six and seven rows at once.
constexpr float kCellHeightShare = 0.12f;
constexpr float kBarFillSeconds = 0.1f;

Size visibleSize() {
    return Director::getInstance()->getVisibleSize();
}

Ptr<Label> leftLabel(const std::string& text, float size, const Color3B& color, Vec2 at) {
    auto label = Label::createWithSystemFont(text, kFont, size);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setColor(color);
    label->setPosition(at);
    return label;
}

/// Long names (the English ones above all) would run under the box on the right: such a label is drawn
/// smaller until it ends a little before the box. Labels that fit keep their size.
void endBefore(Label* label, float right) {
    constexpr float kGap = 8;
    // The label is anchored at its left edge, so its x is where the text starts. At x 34 with the
    // box edge at 442, room is 442 - 8 - 34 = 400, and a text 500 wide is scaled to 0.8. Without
    // the room > 0 test, a label starting past the edge would get a zero or negative scale.
    const float room = right - kGap - label->getPositionX();
    const float width = label->getContentSize().width;
    if (width > room && room > 0) label->setScale(room / width);
}

} // namespace

Ptr<GameAchievement> GameAchievement::create() {
    return makeInit<GameAchievement>();
}

GameAchievement::GameAchievement() {
    GameData::getInstance()->menuLocked = 1;
}

bool GameAchievement::init() {
    if (!Layer::init()) return false;
    claimAllTouches(this);
    initData();
    // initData returns early when the table cannot be created, and table_ is then still null.
    return table_ != nullptr;
}

void GameAchievement::initData() {
    const Size vs = visibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();

    // Handled here, so the title underneath does not end the application.
    handleKeyReleaseHere(this, [this] { menuCallBack(nullptr); });

    auto back = MenuItemSprite::create(Sprite::createWithSpriteFrameName("4_back_00.png"),
                                       Sprite::createWithSpriteFrameName("4_back_01.png"),
                                       [this](MenuItem* item) { menuCallBack(item); });
    back->setTag(kTagBack);
    back->setAnchorPoint(Vec2(0.5f, 0.5f));
    back->setPosition(o.x + 0.1f * vs.width, o.y + 0.94f * vs.height);
    auto backMenu = Menu::createWithItem(back);
    backMenu->setPosition(0, 0);
    addChild(backMenu, kZBackMenu, kTagBackMenu);

    const Size listSize(0.91f * vs.width, 0.8f * vs.height);
    const Vec2 listCentre(o.x + 0.5f * vs.width, o.y + 0.46f * vs.height);
    auto table = TableView::create(this, listSize);
    if (!table) return;
    table->setDirection(ScrollView::Direction::Vertical);
    // With the anchor honoured, the position means the table's centre, so the table and the frame
    // share listCentre and coincide.
    table->setIgnoreAnchorPointForPosition(false);
    table->setAnchorPoint(Vec2(0.5f, 0.5f));
    table->setPosition(listCentre);
    table->setTableDelegate(this);
    addChild(table, kZTable);
    table_ = table.get();
    table_->reloadData();

    auto frame = Scale9Sprite::createWithSpriteFrameName("5_kuang.png");
    // Only a small square at the centre stretches, so the rounded border keeps its shape at any size.
    const Size fs = frame->getContentSize();
    frame->setCapInsets(Rect(0.5f * fs.width - 3, 0.5f * fs.height - 3, 6, 6));
    frame->setPreferredSize(listSize);
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(listCentre);
    // Added last but drawn beneath the rows, because kZFrame is lower than kZTable.
    addChild(frame, kZFrame);
}

int GameAchievement::numberOfCellsInTableView(TableView*) {
    return kAchievementCount;
}

Size GameAchievement::cellSizeForTable(TableView*) {
    const Size vs = visibleSize();
    // A row is as wide as the screen although the list is only 0.91 of it, so parts placed in
    // fillCell must stay left of that share; the divider ends at 0.05 + 0.8 = 0.85.
    return Size(vs.width, kCellHeightShare * vs.height);
}

Ptr<TableViewCell> GameAchievement::tableCellAtIndex(TableView* table, int idx) {
    auto cell = Ptr<TableViewCell>::share(table ? table->dequeueCell() : nullptr);
    if (!cell) cell = TableViewCell::create();
    // A reused cell still holds the parts of the row it showed before; they would lie under the
    // new ones.
    cell->removeAllChildren();
    fillCell(cell, idx);
    return cell;
}

void GameAchievement::fillCell(TableViewCell* cell, int achievement) {
    StringMgr* strings = StringMgr::getInstance();
    const Size cs = cellSizeForTable(table_);

    auto divider = Scale9Sprite::createWithSpriteFrameName("5_xian.png");
    divider->setPreferredSize(Size(0.8f * cs.width, divider->getContentSize().height));
    divider->setAnchorPoint(Vec2(0, 0.5f));
    divider->setPosition(0.05f * cs.width, 0.1f * cs.height);
    cell->addChild(divider, 0, kCellDivider);

    // The row index is also the achievement number and part of the text key: row 7 reads "Ache7".
    auto name = leftLabel(strings->getValue("Ache" + std::to_string(achievement)), 50, kInk,
                          Vec2(0.05f * cs.width, 0.65f * cs.height));
    cell->addChild(name, 0, kCellName);
    auto description = leftLabel(AchievementProgress::description(achievement), 25, kInk,
                                 Vec2(0.05f * cs.width, 0.3f * cs.height));
    cell->addChild(description, 0, kCellDescription);

    const Vec2 boxAt(0.72f * cs.width, 0.5f * cs.height);
    auto fitTexts = [&](Node* right) {
        // Takes half the width off a centred node's x to get its left edge, so the node must be
        // positioned before fitTexts runs.
        const float left = right->getPositionX() - 0.5f * right->getContentSize().width;
        endBefore(name, left);
        endBefore(description, left);
    };
    // Tested first, so a finished achievement of 7 to 18 gets the stamp and not a full bar.
    if (isAchievementComplete(achievement)) {
        auto stamp = Sprite::createWithSpriteFrameName("5_wancheng.png");
        stamp->setPosition(boxAt);
        cell->addChild(stamp, 0, kCellStamp);
        name->setColor(kDoneInk);
        description->setColor(kDoneInk);
        fitTexts(stamp);
        return;
    }

    if (!AchievementProgress::showsBar(achievement)) {
        auto box = Sprite::createWithSpriteFrameName("5_kuang00.png");
        box->setPosition(boxAt);
        cell->addChild(box, 0, kCellNotFinished);
        const Size bs = box->getContentSize();
        auto text = Label::createWithSystemFont(strings->getValue("NoFinish"), kFont, 30);
        text->setPosition(0.5f * bs.width, 0.5f * bs.height);
        box->addChild(text, 0, kCellBoxText);
        fitTexts(box);
        return;
    }

    // The counter is still below its threshold here, so the rounded-down percent stays under 100:
    // 9999 of 10000 prints 99%.
    const AchievementProgress progress =
        AchievementProgress::of(achievement, achievementCounter(achievement));
    auto box = Sprite::createWithSpriteFrameName("5_kuang01.png");
    box->setPosition(boxAt);
    // The higher z-order draws the box over the bar, which is added later at 0.
    cell->addChild(box, 1, kCellProgressBox);

    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("5_tiao.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // Midpoint x 0 with a change rate of (1, 0) makes the bar grow from its left end at full
    // height.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(0.72f * cs.width, 0.4f * cs.height);
    cell->addChild(bar, 0, kCellProgressBar);
    // Runs whenever the row is rebuilt, so scrolling it back into view fills the bar from 0 again.
    bar->runAction(ProgressFromTo::create(kBarFillSeconds, 0, progress.barValue));

    const Size bs = box->getContentSize();
    auto percent = Label::createWithSystemFont(std::to_string(progress.shownPercent) + "%", kFont, 25);
    percent->setPosition(0.5f * bs.width, 0.7f * bs.height);
    box->addChild(percent, 0, kCellBoxText);
    fitTexts(box);
}

// The sender is not used, which lets the key handler pass null.
void GameAchievement::menuCallBack(Node*) {
    // A second back while the list slides away would slide it twice and ask the title to come back
    // twice.
    if (closing_) return;
    closing_ = true;
    GameData* data = GameData::getInstance();
    const Size vs = visibleSize();
    playSounds("hit.wav");
    data->menuLocked = 0;
    if (Node* backMenu = getChildByTag(kTagBackMenu)) backMenu->runAction(MoveBy::create(0.2f, Vec2(0, 200)));
    const Vec2 at = getPosition();
    // The layer waits 0.2 s while the back button leaves upwards, then moves one screen width
    // right in 0.5 s. RemoveSelf must come last, since it takes the layer out of the title after
    // about 0.7 s.
    runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, Vec2(at.x + vs.width, at.y)),
                               RemoveSelf::create()));
    data->titleMoveInPending = true;
}
