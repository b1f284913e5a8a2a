// The trunk, its flowers and the lane points.
#include "core/GameData.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "play/GameScene.h"

using namespace engine;

namespace {

constexpr float kTrunkStep = 13.0f;
// The pieces overlap at each joint so no seam shows while they leapfrog.
constexpr float kJointOverlap = 15.0f;
constexpr float kFlowerHeights[4] = {0.14f, 0.39f, 0.63f, 0.87f};

} // namespace

// Stacks two trunk pieces and derives the lane points from the first, so the points must be worked
// out after it is placed.
void GameScene::initPillar() {
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    const float trunkX = o.x + 0.5f * vs.width;

    pillar1 = Sprite::createWithSpriteFrameName("tree.jpg");
    pillar1->setAnchorPoint(Vec2(0.5f, 0));
    pillar1->setPosition(Vec2(trunkX, o.y));
    addChild(pillar1, kZPillar);

    pillar2 = Sprite::createWithSpriteFrameName("tree.jpg");
    pillar2->setAnchorPoint(Vec2(0.5f, 0));
    // The pieces start edge to edge; kJointOverlap applies from the first jump on.
    pillar2->setPosition(Vec2(trunkX, o.y + pillar1->getContentSize().height));
    addChild(pillar2, kZPillar);

    initFlowerOnPillars(1);
    initFlowerOnPillars(2);

    const float t = pillar1->getPositionX();
    const float w = pillar1->getContentSize().width;
    // The two heights are one visible height apart, with `high` above the top edge so blocks
    // appear out of sight. For a view 640 wide at origin 0 and a trunk 100 wide, the inner lanes
    // spawn at x 270 and 370, the outer ones at 160 and 480.
    const float low = o.y + 0.2f * vs.height;
    const float high = o.y + 1.2f * vs.height;
    rolePoints = {Vec2(t - w / 2 + 1, low), Vec2(t + w / 2 - 1, low)};
    flyPoints = {Vec2(t - 0.25f * vs.width, low), Vec2(t + 0.25f * vs.width, low)};
    spawnPoints = {Vec2(t - w / 2, high), Vec2(t + w / 2, high)};
    flySpawnPoints = {Vec2(t - 0.25f * vs.width, high), Vec2(t + 0.25f * vs.width, high)};
}

// Both pieces move before either is tested, so a jump measures from the partner's new place. With
// pieces 1000 high and steps of 13 from height 0, piece 1 reaches -1001 after 77 calls while piece
// 2 is at -1, and jumps to 984.
void GameScene::pillarMove() {
    const float step = kTrunkStep * motionScale() * speedFactor();
    pillar1->setPositionY(pillar1->getPositionY() - step);
    pillar2->setPositionY(pillar2->getPositionY() - step);
    if (pillar1->getPositionY() + pillar1->getContentSize().height < 0) {
        pillar1->setPositionY(pillar2->getPositionY() + pillar2->getContentSize().height - kJointOverlap);
        initFlowerOnPillars(1);
    }
    if (pillar2->getPositionY() + pillar2->getContentSize().height < 0) {
        pillar2->setPositionY(pillar1->getPositionY() + pillar1->getContentSize().height - kJointOverlap);
        initFlowerOnPillars(2);
    }
}

// Flowers are children of the trunk piece and move with it. The old ones go first because a piece
// is dressed again at each jump. The kind, 1 to 8, changes only after piece 2, so piece 2 wears
// the same flowers as piece 1 before it.
void GameScene::initFlowerOnPillars(int piece) {
    Sprite* trunk = piece == 1 ? pillar1.get() : pillar2.get();
    if (!trunk) return;
    trunk->removeAllChildrenWithCleanup(true);
    const Size s = trunk->getContentSize();
    const std::string frame = "flower_" + std::to_string(flowerKind) + ".png";
    for (float f : kFlowerHeights) {
        auto flower = Sprite::createWithSpriteFrameName(frame);
        flower->setPosition(Vec2(0.5f * s.width, f * s.height));
        trunk->addChild(flower);
    }
    // Piece 1 then wears the kind rolled at piece 2's last jump.
    if (piece == 2) flowerKind = static_cast<int>(rand32() & 7) + 1;
}
