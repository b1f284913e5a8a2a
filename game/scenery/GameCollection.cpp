// Construction, the table of scenes, the buttons and the frame step of the collection screen.
#include "scenery/GameCollection.h"

#include "core/GameData.h"
#include "core/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "scenery/SceneBuilders.h"
#include "scenery/Weather.h"
#include "screens/GameGetSpriteLayer.h"
#include "screens/ScreenInput.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kCloudDrift = 0.8f;
constexpr float kBackMenuDrop = 0.4f;        ///< share of H the back button's menu starts above its place
constexpr float kCloseLift = 200;            ///< points the back button rises when the screen closes
constexpr float kDialogSlideSeconds = 0.25f; ///< the new-spirit dialog slides in this fast

Size visibleSize() {
    return Director::getInstance()->getVisibleSize();
}

} // namespace

Ptr<GameCollection> GameCollection::create() {
    return makeInit<GameCollection>();
}

GameCollection::GameCollection() {
    GameData::getInstance()->menuLocked = 1;
}

bool GameCollection::init() {
    if (!Layer::init()) return false;
    claimAllTouches(this);
    initData();
    return table_ != nullptr;
}

void GameCollection::initData() {
    const Size vs = visibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();

    // Handled here, so the title underneath does not end the application.
    handleKeyReleaseHere(this, [this] { close(); });

    auto table = TableView::create(this, vs);
    if (!table) return;
    table->setDirection(ScrollView::Direction::Vertical);
    table->setAnchorPoint(Vec2(0, 0));
    table->setIgnoreAnchorPointForPosition(false);
    table->setPosition(o);
    table->setTableDelegate(this);
    addChild(table, kZTable);
    table_ = table.get();
    table_->reloadData();
    // Scene 1 is the last cell, at the bottom of the content: the screen opens on its lower half.
    table_->setContentOffset(Vec2(0, 0), false);

    auto back = MenuItemSprite::create(Sprite::createWithSpriteFrameName("4_back_00.png"),
                                       Sprite::createWithSpriteFrameName("4_back_01.png"),
                                       [this](MenuItem* item) { menuCallBcak(item); });
    back->setTag(kTagBack);
    back->setPosition(0.1f * vs.width, 0.92f * vs.height);
    auto backMenu = Menu::createWithItem(back);
    backMenu->setPosition(0, kBackMenuDrop * vs.height);
    addChild(backMenu, kZBackMenu, kTagBackMenu);
    backMenu->runAction(
        Sequence::create(DelayTime::create(0.4f), EaseBackInOut::create(MoveTo::create(0.5f, Vec2(0, 0)))));

    scheduleUpdate();
}

int GameCollection::numberOfCellsInTableView(TableView*) {
    return kSceneCount;
}

Size GameCollection::cellSizeForTable(TableView*) {
    const Size vs = visibleSize();
    return Size(vs.width, 2 * vs.height);
}

Ptr<TableViewCell> GameCollection::tableCellAtIndex(TableView* table, int idx) {
    auto cell = Ptr<TableViewCell>::share(table ? table->dequeueCell() : nullptr);
    if (!cell) cell = TableViewCell::create();
    // The old picture's nodes go from the list too, or every scroll would leave clouds drifting in it
    // that nobody sees.
    std::erase_if(sceneryList, [&](const Ptr<Node>& n) {
        for (Node* p = n->getParent(); p; p = p->getParent())
            if (p == cell.get()) return true;
        return false;
    });
    cell->removeAllChildrenWithCleanup(true);
    switch (kSceneCount - idx) {
    case 5:
        initBackgroundFive(cell);
        break;
    case 4:
        initBackgroundFour(cell);
        break;
    case 3:
        initBackgroundThree(cell);
        break;
    case 2:
        initBackgroundTwo(cell);
        break;
    case 1:
        initBackground(cell);
        break;
    default:
        break;
    }
    return cell;
}

void GameCollection::scrollViewDidScroll(ScrollView* view) {
    if (!view) return;
    const Vec2 at = view->getContentOffset();
    const float lo = view->minContainerOffset().y, hi = view->maxContainerOffset().y;
    const float y = std::clamp(at.y, std::min(lo, hi), std::max(lo, hi));
    if (y != at.y) view->setContentOffset(Vec2(at.x, y), false);
}

void GameCollection::menuCallBcak(Node* sender) {
    if (!sender || closing_) return;
    if (sender->getTag() == kTagBack)
        close();
    else
        openSpirit(sender->getTag());
}

void GameCollection::close() {
    // A second back while the screen slides away would slide it twice and ask the title to come back
    // twice.
    if (closing_) return;
    closing_ = true;
    GameData* data = GameData::getInstance();
    playSounds("hit.wav");
    data->menuLocked = 0;
    if (Node* backMenu = getChildByTag(kTagBackMenu))
        backMenu->runAction(MoveBy::create(0.2f, Vec2(0, kCloseLift)));
    const Vec2 at = getPosition();
    runAction(Sequence::create(DelayTime::create(0.2f),
                               MoveTo::create(0.25f, Vec2(at.x + visibleSize().width, at.y)),
                               CallFunc::create([this] { removeCurLayer(); })));
    data->titleMoveInPending = true;
}

void GameCollection::openSpirit(int number) {
    // A second tap while the dialog slides in would stack a second dialog under the first.
    for (const auto& child : getChildren())
        if (dynamic_cast<GameGetSpriteLayer*>(child.get())) return;
    GameData* data = GameData::getInstance();
    data->spriteDialogFromCollection = 1;
    data->newSpriteKind = number;
    auto dialog = GameGetSpriteLayer::create();
    if (!dialog) {
        data->spriteDialogFromCollection = 0;
        return;
    }
    dialog->setPosition(visibleSize().width, 0);
    addChild(dialog, kZSpiritDialog);
    dialog->runAction(EaseBackInOut::create(MoveTo::create(kDialogSlideSeconds, Vec2(0, 0))));
}

void GameCollection::removeCurLayer() {
    removeFromParent();
}

void GameCollection::update(float) {
    cloudMove();
    rainMove();
    snowMove();
    meteorMove();
}

void GameCollection::cloudMove() {
    // The pictures stand still, so a cloud just drifts on; it is back in place when its cell is rebuilt.
    for (const Ptr<Node>& node : sceneryList)
        if (node->getTag() == SceneTags::kCloud) node->setPositionX(node->getPositionX() - kCloudDrift);
}

void GameCollection::switchWeather(int scene) {
    const struct {
        WeatherKind kind;
        int scene;
        const char* key;
        void (GameCollection::*timer)(float);
    } kinds[] = {{WeatherKind::Rain, 3, kTimerRain, &GameCollection::setMyTimerCreateRain},
                 {WeatherKind::Snow, 4, kTimerSnow, &GameCollection::setMyTimerCreateSnow},
                 {WeatherKind::Meteor, 5, kTimerMeteor, &GameCollection::setMyTimerCreateMeteor}};
    for (const auto& k : kinds) {
        if (k.scene != scene) {
            unschedule(k.key);
            continue;
        }
        auto timer = k.timer;
        schedule([this, timer](float dt) { (this->*timer)(dt); }, weatherWaveInterval(k.kind), k.key);
    }
}

void GameCollection::createRain() {
    createWeatherWave(WeatherKind::Rain, this, rainList);
}

void GameCollection::createSnow() {
    createWeatherWave(WeatherKind::Snow, this, snowList);
}

void GameCollection::createMeteor() {
    createWeatherWave(WeatherKind::Meteor, this, meteorList);
}

void GameCollection::setMyTimerCreateRain(float) {
    createRain();
}

void GameCollection::setMyTimerCreateSnow(float) {
    createSnow();
}

void GameCollection::setMyTimerCreateMeteor(float) {
    createMeteor();
}

void GameCollection::rainMove() {
    moveWeatherDrops(WeatherKind::Rain, rainList, kCollectionWeather);
}

void GameCollection::snowMove() {
    moveWeatherDrops(WeatherKind::Snow, snowList, kCollectionWeather);
}

void GameCollection::meteorMove() {
    moveWeatherDrops(WeatherKind::Meteor, meteorList, kCollectionWeather);
}
