// The pictures in the collection's cells: the run's scenes built still, each on its trunk with its seven
// spirits, collected ones in colour and tappable, the others as silhouettes.
#include "core/StoredKeys.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/UserDefault.h"
#include "play/GameSprite.h"
#include "scenery/GameCollection.h"
#include "scenery/SceneBuilders.h"

using namespace engine;

namespace {

constexpr const char* kFont = "Arial";
// The still upper panel is a little taller than the screen so no seam shows at the cell's top edge.
constexpr float kUpperPanelExtra = 2;
constexpr float kTrunkStretch = 1.1f;

/// Where spirit i (1..7) of a cell hangs: on which side of the trunk, and how high up which panel.
struct SpiritPlace {
    bool right;
    bool onUpper;
    float share;
};
constexpr SpiritPlace kPlaces[7] = {{true, false, 0.25f}, {false, false, 0.5f}, {true, false, 0.75f},
                                    {false, false, 1.0f}, {true, true, 0.25f},  {false, true, 0.5f},
                                    {true, true, 0.75f}};

int collectionProgress() {
    return UserDefault::getInstance()->getIntegerForKey(kKeyCollision, 0);
}

Ptr<Label> questionMark(float size, const Color3B& color) {
    auto label = Label::createWithSystemFont("?", kFont, size);
    label->setColor(color);
    return label;
}

void addSparkle(Node* spirit) {
    auto sparkle = ParticleSystem::create("eup.plist");
    if (!sparkle) return;
    const Size s = spirit->getContentSize();
    sparkle->setPosition(0.5f * s.width, 0.35f * s.height);
    // The sparkles scroll with the picture instead of trailing behind it.
    sparkle->setPositionType(ParticlePositionType::Relative);
    spirit->addChild(sparkle);
}

} // namespace

void GameCollection::initBackground(TableViewCell* cell) {
    buildCell(1, cell);
}

void GameCollection::initBackgroundTwo(TableViewCell* cell) {
    buildCell(2, cell);
}

void GameCollection::initBackgroundThree(TableViewCell* cell) {
    buildCell(3, cell);
}

void GameCollection::initBackgroundFour(TableViewCell* cell) {
    buildCell(4, cell);
}

void GameCollection::initBackgroundFive(TableViewCell* cell) {
    buildCell(5, cell);
}

void GameCollection::buildCell(int scene, TableViewCell* cell) {
    if (!cell) return;
    switchWeather(scene);
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();

    // The run has no trunk in its scenery (the pillars scroll on their own); here each scene stands on
    // one, two screens high.
    Node* lowerTrunk = nullptr;
    for (float y : {o.y, o.y + vs.height}) {
        auto trunk = Sprite::createWithSpriteFrameName("6_tree.png");
        if (!trunk) continue;
        trunk->setAnchorPoint(Vec2(0.5f, 0));
        trunk->setScale(1, kTrunkStretch);
        trunk->setPosition(o.x + 0.5f * vs.width, y);
        cell->addChild(trunk, scene == 1 ? 3 : 4);
        sceneryList.emplace_back(trunk);
        if (!lowerTrunk) lowerTrunk = trunk.get();
    }

    SceneBuildOptions options;
    options.parent = cell;
    options.scenery = &sceneryList;
    options.lowerPanelY = o.y;
    options.tagLowerPanel = false;
    options.upperPanelAbutting = true;
    options.upperPanelExtraHeight = kUpperPanelExtra;
    options.fogVisible = false;
    options.fogInScenery = true;
    options.placeSpirits = [this, lowerTrunk, cell](int first, Node* lower, Node* upper) {
        initSprite(first, lower, upper, lowerTrunk, cell);
    };
    const BuiltScene built = buildScene(scene, options);
    if (scene != kSceneCount || !built.upper) return;

    // The special spirit has no trunk place of its own: it crowns the last scene.
    const Vec2 slotAt(built.upper->getPositionX(),
                      built.upper->getPositionY() + 0.9f * built.upper->getContentSize().height);
    Ptr<Node> slot;
    if (collectionProgress() > 35)
        slot = Sprite::createWithSpriteFrameName("boss.png");
    else
        slot = questionMark(120, Color3B::BLACK);
    if (!slot) return;
    slot->setPosition(slotAt);
    cell->addChild(slot, kZSpirit, kTagSpecialSlot);
    sceneryList.push_back(slot);
}

void GameCollection::initSprite(int first, Node* lowerPanel, Node* upperPanel, Node* trunk,
                                TableViewCell* cell) {
    if (!lowerPanel || !upperPanel || !trunk || !cell) return;
    const int collected = collectionProgress();
    const float trunkX = trunk->getPositionX(), trunkHalf = 0.5f * trunk->getContentSize().width;
    for (int i = 1; i <= 7; ++i) {
        const int number = first + i;
        auto spirit = GameSprite::create(number);
        if (!spirit) continue;
        spirit->setMyTag(number);
        sceneryList.emplace_back(spirit);

        const SpiritPlace& place = kPlaces[i - 1];
        const Node* panel = place.onUpper ? upperPanel : lowerPanel;
        const Vec2 anchor(place.right ? 0 : 1, 0);
        const Vec2 at(place.right ? trunkX + trunkHalf : trunkX - trunkHalf,
                      panel->getPositionY() + place.share * panel->getContentSize().height);

        if (number > collected) {
            spirit->setAnchorPoint(anchor);
            spirit->setPosition(at);
            cell->addChild(spirit, kZSpirit, number);
            spirit->setColor(Color3B::BLACK);
            auto mark = questionMark(40, Color3B::WHITE);
            const Size s = spirit->getContentSize();
            mark->setPosition(0.5f * s.width, 0.4f * s.height);
            spirit->addChild(mark);
            continue;
        }

        spirit->swingAction(number);
        auto item = MenuItemSprite::create(spirit.get(), spirit.get(),
                                           [this](MenuItem* pressed) { menuCallBcak(pressed); });
        item->setTag(number);
        item->setAnchorPoint(anchor);
        item->setPosition(at);
        // The item lays its image out from the corner; the spirit still fills it but swings about the
        // corner that touches the trunk, as it does in a run.
        spirit->setAnchorPoint(anchor);
        spirit->setPosition(anchor.x * spirit->getContentSize().width, 0);
        auto menu = Menu::createWithItem(item);
        menu->setPosition(0, 0);
        cell->addChild(menu, kZSpirit, number);
        addSparkle(spirit.get());
    }
}
