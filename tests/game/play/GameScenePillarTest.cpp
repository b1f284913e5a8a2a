/*
 * Checks the scrolling trunk and the spirits that ride along with the scene. The trunk is two
 * pieces that move down together, and the one that leaves the screen jumps above the other with a
 * small overlap and is given new flowers. The lane points for monsters and spawned things are
 * derived from the trunk's position and width. The spirit tests go from the table of kinds,
 * through the actions a single spirit runs, to initSprite, which places seven of them over two
 * panels.
 */
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/play/PlaySceneFixture.h"
#include "play/GameSprite.h"

using namespace engine;

namespace {

SpriteFrame* frameNamed(const std::string& name) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Expects four flowers of one kind, centred on the piece at fixed fractions of its height. The
// children must come in order from bottom to top, because ys is compared by index.
void expectFlowers(Sprite* piece, int kind) {
    // This also guards the indexing of ys below. An assertion here leaves only the helper, so the
    // calling test runs on.
    ASSERT_EQ(piece->getChildrenCount(), 4u);
    const float heights[4] = {0.14f, 0.39f, 0.63f, 0.87f};
    std::vector<float> ys;
    for (const auto& child : piece->getChildren()) {
        auto* flower = dynamic_cast<Sprite*>(child.get());
        ASSERT_NE(flower, nullptr);
        EXPECT_EQ(flower->getSpriteFrame(), frameNamed("flower_" + std::to_string(kind) + ".png"));
        EXPECT_FLOAT_EQ(flower->getPositionX(), 0.5f * piece->getContentSize().width);
        ys.push_back(flower->getPositionY());
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(ys[i], heights[i] * piece->getContentSize().height);
}

TEST_F(PlaySceneTest, LanePointsFollowTheTrunk) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    const Size vs = visible();
    const float t = play->pillar1->getPositionX();
    const float w = play->pillar1->getContentSize().width;
    EXPECT_FLOAT_EQ(t, 0.5f * vs.width);
    // At the start piece 2 sits exactly on top of piece 1; the overlap comes with the first jump.
    EXPECT_FLOAT_EQ(play->pillar2->getPositionY(), play->pillar1->getContentSize().height);
    // Monsters stand one unit inside the trunk's edge, spawned things exactly on it. For a trunk
    // 100 wide centred at 320, the monsters get 271 and 369, and the left spawn point is 270.
    EXPECT_FLOAT_EQ(play->rolePoints[0].x, t - w / 2 + 1);
    EXPECT_FLOAT_EQ(play->rolePoints[1].x, t + w / 2 - 1);
    EXPECT_FLOAT_EQ(play->rolePoints[0].y, 0.2f * vs.height);
    EXPECT_FLOAT_EQ(play->flyPoints[1].x, t + 0.25f * vs.width);
    EXPECT_FLOAT_EQ(play->spawnPoints[0].x, t - w / 2);
    // Things spawn a fifth of a screen above the top edge, out of sight.
    EXPECT_FLOAT_EQ(play->spawnPoints[1].y, 1.2f * vs.height);
    EXPECT_FLOAT_EQ(play->flySpawnPoints[0].x, t - 0.25f * vs.width);
}

TEST_F(PlaySceneTest, TrunkLeapfrogsWithOverlapAndCarriesTheFlowerKind) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    Sprite* p1 = play->pillar1;
    Sprite* p2 = play->pillar2;
    const float h = p1->getContentSize().height;

    // Piece 2's redecoration rolls the kind that piece 1 wears at its next jump.
    setRandomSource([] { return 2u; });
    // Piece 2 first takes the current kind, 6, and then a new kind is rolled. The fixed random
    // value of 2 gives kind 3, which waits in flowerKind for piece 1.
    play->flowerKind = 6;
    play->initFlowerOnPillars(2);
    expectFlowers(p2, 6);
    EXPECT_EQ(play->flowerKind, 3);

    // One step takes piece 1's top below the screen's bottom: it jumps above piece 2.
    p1->setPositionY(-h + 5);
    // Piece 1's top is at 5, so a step of 13 takes it to -8 and makes it jump. Piece 2 goes from 5
    // to -8, and piece 1 lands at -8 + h - 15, overlapping it by 15.
    p2->setPositionY(5);
    play->pillarMove();
    EXPECT_FLOAT_EQ(p2->getPositionY(), 5 - 13.0f);
    EXPECT_FLOAT_EQ(p1->getPositionY(), p2->getPositionY() + h - 15);
    expectFlowers(p1, 3);
    EXPECT_EQ(play->flowerKind, 3); // only piece 2 rolls

    // The motion and speed multipliers scale the step.
    play->effects().setMotionScale(0.5f);
    // The multipliers combine: 13 * 0.5 * 2 is 13 again.
    setSpeedFactor(*play, 2.0f);
    const float before = p2->getPositionY();
    play->pillarMove();
    EXPECT_FLOAT_EQ(p2->getPositionY(), before - 13.0f);
}

TEST_F(PlaySceneTest, TrunkPiecesStayJoinedWhileRunning) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    const float h = play->pillar1->getContentSize().height;
    // 400 moves of 13 cover 5200 units, so the invariants are checked at each step and not just at
    // one prepared jump.
    for (int i = 0; i < 400; ++i) {
        play->pillarMove();
        // The pieces trade places with each jump, so they are compared as lower and higher rather
        // than by name.
        const float low = std::min(play->pillar1->getPositionY(), play->pillar2->getPositionY());
        const float high = std::max(play->pillar1->getPositionY(), play->pillar2->getPositionY());
        ASSERT_LE(low, 0.0f);
        // The pieces never part and never overlap by more than the joint.
        ASSERT_LE(high - low, h) << "frame " << i;
        ASSERT_GE(high - low, h - 15 - 0.01f) << "frame " << i;
        // The top of the lower piece may not stay below the screen's bottom after a move; by then
        // it must have jumped.
        ASSERT_GE(low + h, 0.0f) << "frame " << i;
    }
}

TEST(GameSpriteTest, KindTableAndAnimations) {
    struct Case {
        int kind;
        const char* frame;
        bool animated;
    };
    // The kinds are taken from both ends of the table and from places where the picture's prefix
    // or the animation changes.
    const Case cases[] = {
        {1, "b_spirit_00.png", true}, {4, "o_spirit_00.png", true}, {5, "v_spirit_00.png", true},
        {6, "y_spirit_00.png", true}, {7, "r_spirit_00.png", true}, {8, "2_b_renwu.png", false},
        {10, "2_g_renwu.png", true},  {14, "2_y_renwu.png", true},  {15, "3_b_renwu.png", false},
        {22, "4_b_renwu.png", true},  {31, "5_g_renwu.png", false}, {35, "5_y_renwu.png", true},
        {36, "boss.png", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSprite::baseFrameName(c.kind), c.frame) << c.kind;
        // An animated kind has five frames; one without animation has an empty list, not a single
        // frame.
        EXPECT_EQ(GameSprite::animationFrames(c.kind).size(), c.animated ? 5u : 0u) << c.kind;
    }
    // The frames of kind 5 have another prefix than its base picture, so neither name can be
    // derived from the other.
    EXPECT_EQ(GameSprite::animationFrames(5).front(), "r_spirit_00.png");
    EXPECT_EQ(GameSprite::animationFrames(35).back(), "y_spirit04_04.png");
    // Kinds run from 1 to 36; outside that the name is empty, and create gives null, as the next
    // test shows.
    EXPECT_EQ(GameSprite::baseFrameName(0), "");
    EXPECT_EQ(GameSprite::baseFrameName(37), "");
}

TEST_F(PlaySceneTest, SpiritsSwingAndOnlyAnimatedKindsRunFrames) {
    EXPECT_FALSE(GameSprite::create(0));
    EXPECT_FALSE(GameSprite::create(37));
    auto still = GameSprite::create(31);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->getSpriteFrame(), frameNamed("5_g_renwu.png"));
    still->swingAction(31);
    // Kind 31 has no frames, so swinging is its only action. Kind 1 below runs two, the swing and
    // the frames.
    EXPECT_EQ(still->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(still->getActionByTag(GameSprite::kTagFrames), nullptr);
    auto lively = GameSprite::create(1);
    ASSERT_TRUE(lively);
    lively->swingAction(1);
    EXPECT_EQ(lively->getNumberOfRunningActions(), 2u);
    EXPECT_NE(lively->getActionByTag(GameSprite::kTagFrames), nullptr);
}

TEST_F(PlaySceneTest, InitSpritePlacesSevenSpiritsOnThePanels) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    auto lower = Node::create();
    auto upper = Node::create();
    // Round heights and positions make the expected places easy to work out.
    lower->setContentSize(Size(100, 1000));
    upper->setContentSize(Size(100, 1000));
    lower->setPositionY(2000);
    upper->setPositionY(3000);
    const size_t before = play->scenery().nodes().size();
    // The first argument is an offset, not a kind: 28 gives the kinds 29 to 35.
    play->initSprite(28, lower, upper);
    ASSERT_EQ(play->scenery().nodes().size(), before + 7);
    // The spacing is a quarter of a panel, 250. Three spirits lie on the lower panel, which starts
    // at 2000, and the fourth starts the upper one at 3000.
    const float expectY[7] = {2250, 2500, 2750, 3000, 3250, 3500, 3750};
    for (int k = 1; k <= 7; ++k) {
        auto* s = dynamic_cast<GameSprite*>(play->scenery().nodes()[before + k - 1].get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getMyTag(), 28 + k);
        EXPECT_EQ(s->getTag(), GameScene::kTagRidingSpirit);
        EXPECT_EQ(s->getLocalZOrder(), GameScene::kZSpirits);
        EXPECT_EQ(s->getParent(), play);
        // Odd ones go to the right of the trunk, even ones to the left. The anchor is on the trunk
        // side in both cases, so they extend outwards.
        const bool right = k % 2 == 1;
        EXPECT_FLOAT_EQ(s->getPositionX(), play->spawnPoints[right ? 1 : 0].x);
        EXPECT_FLOAT_EQ(s->getAnchorPoint().x, right ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(s->getPositionY(), expectY[k - 1]);
        ASSERT_EQ(s->getChildrenCount(), 1u);
        auto* sparkle = dynamic_cast<ParticleSystem*>(s->getChildren().front().get());
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->getPositionType(), ParticlePositionType::Relative);
        EXPECT_FLOAT_EQ(sparkle->getPositionY(), 0.35f * s->getContentSize().height);
    }
    // The first scene puts all seven on its upper panel.
    play->initSprite(0, lower, upper);
    // New spirits are appended, so after the first seven this index is the first of the second
    // batch. Its height of 3300 lies within the upper panel, which spans 3000 to 4000.
    auto* firstOfScene1 = dynamic_cast<GameSprite*>(play->scenery().nodes()[before + 7].get());
    ASSERT_NE(firstOfScene1, nullptr);
    EXPECT_FLOAT_EQ(firstOfScene1->getPositionY(), 3300);
}

} // namespace
