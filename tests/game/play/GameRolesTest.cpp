/*
 * Checks the two monsters of a play scene: which kinds can be created, how the pair is placed on
 * the trunk, and how walking, invincibility, swapping, breathing and blinking overlap. The tests
 * read two layers of nodes: a holder, whose bounding box must stay fixed, and the body hanging
 * under it, which carries the animations. Colours go into the shared GameData before startRun
 * builds the scene. After that the engine is stepped frame by frame and the actions are found by
 * tag.
 */
#include "core/ColorIndex.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/play/BlockRunFixture.h"
#include "play/MonsterIdle.h"

#include <cstdio>

#include <algorithm>
#include <set>
#include <string>

using namespace engine;

namespace {

TEST_F(PlaySceneTest, RoleKindsOutsideTheTableGiveNull) {
    // The valid kinds have a gap: 1, 7 and 10 give a role, while 8 and 9 between them give null,
    // as do 0, 11 and negative numbers. A plain range check would not reproduce this.
    for (int kind : {0, 8, 9, 11, -1})
        EXPECT_FALSE(GameRoles::create(kind)) << kind;
    for (int kind : {1, 7, 10})
        EXPECT_TRUE(GameRoles::create(kind)) << kind;
}

// Starting an action that already runs must add no second one, because two walks under one tag
// would both drive the sprite frame. Each call is therefore made twice and the count by tag has to
// stay at 1.
TEST_F(PlaySceneTest, WalkAndInvincibilityStartOnce) {
    auto body = GameRoles::create(4);
    ASSERT_TRUE(body);
    body->allAction(4);
    body->allAction(4);
    EXPECT_EQ(body->getNumberOfRunningActionsByTag(GameRoles::kTagWalk), 1u);
    body->immortalAction();
    body->immortalAction();
    EXPECT_EQ(body->getNumberOfRunningActionsByTag(GameRoles::kTagImmortal), 1u);
    EXPECT_EQ(body->getNumberOfRunningActionsByTag(GameRoles::kTagWalk), 1u); // not stopped by itself
}

TEST_F(PlaySceneTest, InitRolesBuildsBothMonstersOnTheTrunk) {
    // These must be set before startRun, since the roles take their colours while the scene is
    // built.
    GameData::getInstance()->roleColorA = 5;
    GameData::getInstance()->roleColorB = 7;
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    GameRoles* a = play->roleHolderA;
    GameRoles* b = play->roleHolderB;
    EXPECT_EQ(a->getMyTag(), 5);
    EXPECT_EQ(b->getMyTag(), 7);
    EXPECT_TRUE(a->isFlippedX());
    EXPECT_FALSE(b->isFlippedX());
    // Holder A stands on the right edge of the trunk with its anchor at its left corner, and B
    // mirrors that on the left, so both grow away from the trunk.
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
    EXPECT_EQ(b->getPosition(), play->rolePoints[0]);
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(b->getAnchorPoint(), Vec2(1, 0));

    // The body sits at the trunk side of its holder: x is 0 for A, whose left edge is there, and
    // the full width for B.
    const Size h = b->getContentSize();
    EXPECT_EQ(play->roleBodyA->getParent(), a);
    EXPECT_EQ(play->roleBodyA->getPosition(), Vec2(0, 0.4f * a->getContentSize().height));
    EXPECT_EQ(play->roleBodyB->getPosition(), Vec2(h.width, 0.4f * h.height));
    // A half turn flips both axes and the vertical flip undoes one of them, so together they leave
    // a left-right mirror image.
    EXPECT_TRUE(play->roleBodyA->isFlippedY());
    EXPECT_FLOAT_EQ(play->roleBodyA->getRotation(), 180);
    // drawn at 0.8, breathing a few per cent around it
    EXPECT_NEAR(play->roleBodyB->getScaleX(), GameScene::kBodyScale, 0.03f * GameScene::kBodyScale);
    // The breath may move the scale by 3 per cent: at 0.8 this allows 0.776 to 0.824.
    EXPECT_NEAR(play->roleBodyB->getScaleY(), GameScene::kBodyScale, 0.03f * GameScene::kBodyScale);
    EXPECT_NE(play->roleBodyA->getActionByTag(GameRoles::kTagWalk), nullptr);
    EXPECT_EQ(play->roleBaseA->getColor().r, colorTint(5)->r);
    EXPECT_EQ(play->roleBaseB->getColor().r, 0); // colour 7 is black
    EXPECT_EQ(play->roleBaseB->getParent(), b);

    // A revive pair starts half a screen lower, and the fallen pair stays.
    const size_t children = play->getChildrenCount();
    // The members roleHolderA and roleHolderB now name the new pair, while the locals a and b
    // still name the old one. The child count grows by two because only holders are added to the
    // scene; the bodies hang under them.
    play->initRoles(0);
    EXPECT_EQ(play->roleHolderA->getPosition(), play->rolePoints[1] - Vec2(0, 0.5f * visible().height));
    EXPECT_EQ(play->roleHolderB->getPosition(), play->rolePoints[0] - Vec2(0, 0.5f * visible().height));
    EXPECT_EQ(play->getChildrenCount(), children + 2);
    EXPECT_EQ(a->getParent(), play);
}

TEST_F(PlaySceneTest, ASecondSideChangeWhileMovingIsIgnored) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    GameRoles* a = play->roleHolderA;
    // The second call comes before any step, while the first move still runs. Had it been
    // accepted, A would end on rolePoints[1] with a count of two or a replaced action; instead it
    // ends on rolePoints[0], mirrored.
    a->changePositionActionA(2, play->rolePoints[0]);
    a->changePositionActionA(1, play->rolePoints[1]);
    EXPECT_EQ(a->getNumberOfRunningActionsByTag(GameRoles::kTagChangeSide), 1u);
    engine.step(5);
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]);
    EXPECT_FLOAT_EQ(a->getScaleX(), -1);
}

TEST_F(PlaySceneTest, BreathAndLandingSquashChangeOnlyTheBodiesNeverTheCollisionBoxes) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    // Swapping first puts mirrored holders under test, which have a scale of -1 in x.
    play->clickChangePosition();
    engine.step(5); // the swap is over: the holders stand where they collide from now on
    const Rect boxA = play->roleHolderA->getBoundingBox(), boxB = play->roleHolderB->getBoundingBox();
    // Both start values lie outside the scales a body takes, so the first frame replaces them.
    float widest = 0, lowest = 10;
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 30) play->roleBackPillar(); // lands again, squashing at once
        engine.step();
        widest = std::max(widest, play->roleBodyA->getScaleX());
        lowest = std::min(lowest, play->roleBodyA->getScaleY());
        // The box is compared in each of the 90 frames, so a squash that leaks into the holder for
        // one frame is caught. The assertion stops the test at the first such frame.
        ASSERT_EQ(play->roleHolderA->getBoundingBox(), boxA) << "frame " << frame;
        ASSERT_EQ(play->roleHolderB->getBoundingBox(), boxB) << "frame " << frame;
    }
    // The limits lie beyond what breathing reaches: with a scale of 0.8 the body must pass 0.88 in
    // width and drop below 0.72 in height, which takes the squash.
    EXPECT_GT(widest, 1.1f * GameScene::kBodyScale) << "the landing squash widens the body";
    EXPECT_LT(lowest, 0.9f * GameScene::kBodyScale);
    EXPECT_TRUE(play->roleBodyA->getActionByTag(monster_idle::kTagBreathe)) << "it breathes on afterwards";
    EXPECT_TRUE(play->roleBodyB->getActionByTag(monster_idle::kTagBreathe));
}

TEST_F(BlockRunTest, MonstersBlinkInTurnWithTheShutEyesOfTheFrameTheyShow) {
    GameScene* play = layer;
    freeze(); // no block comes to end the run
    auto* cache = SpriteFrameCache::getInstance();
    // Per monster: the first frame with shut eyes, -1 until one is seen, and the number of frames
    // they stay shut.
    struct Watch {
        GameRoles* body;
        int firstShut = -1, shutFrames = 0;
    } watches[] = {{play->roleBodyA.get()}, {play->roleBodyB.get()}};
    const Rect boxA = play->roleHolderA->getBoundingBox();
    for (int frame = 0; frame < 300; ++frame) {
        engine.step();
        ASSERT_EQ(play->roleHolderA->getBoundingBox(), boxA);
        for (Watch& w : watches) {
            auto* lids = dynamic_cast<Sprite*>(w.body->getChildByTag(monster_idle::kTagLids));
            ASSERT_TRUE(lids);
            if (!lids->isVisible()) continue;
            if (w.firstShut < 0) w.firstShut = frame;
            ++w.shutFrames;
            const std::string letter = colorLetter(w.body->getMyTag());
            bool matches = false;
            // The lids must show the blink picture with the same index as the walk picture: a body
            // on walk frame 03 needs blink frame 03. If the body shows none of the eight walk
            // frames, matches stays false and the check fails too.
            for (int i = 0; i < 8; ++i) {
                char walk[40], shut[40];
                std::snprintf(walk, sizeof walk, "%s_renwu_%02d.png", letter.c_str(), i);
                std::snprintf(shut, sizeof shut, "%s_renwu_blink_%02d.png", letter.c_str(), i);
                if (w.body->getSpriteFrame() == cache->getSpriteFrameByName(walk))
                    matches = lids->getSpriteFrame() == cache->getSpriteFrameByName(shut);
            }
            EXPECT_TRUE(matches) << "frame " << frame;
            // The lids are a separate child sprite, so the body's flip does not reach them by
            // itself and has to be copied.
            EXPECT_EQ(lids->isFlippedY(), w.body->isFlippedY());
        }
    }
    // 2.9 s in for A, 1.3 s later for B; each blink about 0.12 s (7 steps)
    EXPECT_NEAR(watches[0].firstShut, 174, 2);
    // At 60 steps a second, 2.9 s is step 174 and 4.2 s is step 252.
    EXPECT_NEAR(watches[1].firstShut, 252, 2);
    EXPECT_NEAR(watches[0].shutFrames, 7, 1);
    EXPECT_NEAR(watches[1].shutFrames, 7, 1);
}

TEST_F(PlaySceneTest, TheSharedInvincibleLookKeepsEachMonstersSignUntilTheWalkIsBack) {
    // Colour 4 is the one whose pictures begin with "o_", which the expected mark names below rely
    // on.
    GameData::getInstance()->roleColorA = 4;
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    GameRoles* body = play->roleBodyA.get();
    auto* cache = SpriteFrameCache::getInstance();
    // The walk is stopped so that only the invincible frames set the body's picture.
    body->stopActionByTag(GameRoles::kTagWalk);
    body->immortalAction();
    auto* mark = dynamic_cast<Sprite*>(body->getChildByTag(GameRoles::kTagInvincibleMark));
    ASSERT_TRUE(mark);
    std::set<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
        engine.step();
        int index = -1;
        for (int i = 0; i < 8; ++i)
            if (body->getSpriteFrame() == cache->getSpriteFrameByName("wudi_0" + std::to_string(i) + ".png"))
                index = i;
        // An index of -1 means no invincible frame matched, and no mark name could be built from
        // it.
        ASSERT_GE(index, 0) << "frame " << frame;
        ASSERT_TRUE(mark->isVisible()) << "frame " << frame;
        // The mark follows the body's stride: body frame wudi_03 needs o_wudi_mark_03.
        const std::string expected = "o_wudi_mark_0" + std::to_string(index) + ".png";
        ASSERT_EQ(mark->getSpriteFrame(), cache->getSpriteFrameByName(expected)) << "frame " << frame;
        EXPECT_EQ(mark->isFlippedY(), body->isFlippedY());
        shown.insert(expected);
    }
    // A set keeps each name once, so 8 means that every index appeared within the 60 frames.
    EXPECT_EQ(shown.size(), 8u) << "it follows the whole stride";
    // The order matters: the invincible action ends first, then the walk starts and two steps let
    // it put its own frame on the body, which hides the mark.
    body->stopActionByTag(GameRoles::kTagImmortal);
    body->allAction(4);
    engine.step(2);
    EXPECT_FALSE(mark->isVisible()) << "the walk frames carry their own sign";
}

} // namespace
