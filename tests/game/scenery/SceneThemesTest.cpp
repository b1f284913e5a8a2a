// The six scenes of a run: their rows, the scrolling, the speed steps, the builds and the weather timers.
#include "app/AppDelegate.h"
#include "core/GameData.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/play/RunArrangement.h"
#include "play/GameScene.h"
#include "play/GameSprite.h"
#include "scenery/SceneBuilders.h"
#include "support/HeadlessEngine.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The fixture starts from default game data and loaded art, and keeps the visible size and origin
// from which the tests compute the expected positions.
class SceneThemesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // GameData is shared between tests, so the reset clears what an earlier one left behind;
        // the tutorial test, for one, turns guideMode on and leaves it on.
        GameData::getInstance()->resetToDefaults();
        // Loading comes before anything is built, because showsFrame() looks frames up by name in
        // the shared cache and many expected positions are derived from sprite sizes.
        AppDelegate::loadResoures();
        Director* d = Director::getInstance();
        vs = d->getVisibleSize();
        o = d->getVisibleOrigin();
    }

    /// A play layer in the running scene, held still: the tests drive its scenery step themselves.
    GameScene* stillRun() {
        // The scene is put on stage and stepped once before the layer's own callbacks and actions
        // are removed; from then on a test can tie a movement to the call it made itself. The
        // returned pointer is not an owning one: the scene holds the layer, so don't use it after
        // the scene has been replaced.
        auto scene = GameScene::createScene();
        if (!scene) return nullptr;
        Director::getInstance()->runWithScene(scene);
        engine.step();
        auto* play = static_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        play->unscheduleAllCallbacks();
        play->stopAllActions();
        return play;
    }

    /// The scenery's share of one moving frame, in the frame step's order, then the engine's step.
    void sceneryFrame(GameScene* play) {
        sceneryStep(*play);
        engine.step();
    }

    /// A bare parent to build a scene into, inside the running scene so motions run.
    Node* freshParent() {
        Scene* scene = engine.runEmptyScene();
        auto parent = Node::create();
        scene->addChild(parent);
        engine.step();
        // The scene's child list keeps the node alive after the local Ptr goes, so the raw pointer
        // is good for as long as that scene lives.
        return parent.get();
    }

    // Compares frame objects, not names. The sprite's own frame is checked for null first, so a
    // name missing from the cache cannot match a sprite that has no frame.
    static bool showsFrame(Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite && sprite->getSpriteFrame() &&
               sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    // Gives 0 for a node that isn't a GameSprite. The callers compare with 36 or with a count
    // starting at 1, so other nodes drop out without a separate check.
    static int spiritKind(Node* node) {
        auto* spirit = dynamic_cast<GameSprite*>(node);
        return spirit ? spirit->getMyTag() : 0;
    }

    Size vs;
    Vec2 o;
};

struct RowCase {
    int scene;
    // Counted from 1, so it is the index into BuiltScene::nodes plus one.
    int row;
    const char* frame;
    int z;
    // kInvalidTag stands for a row that is expected to carry no tag.
    int tag;
    bool flipX, flipY;
    float scale;
    Vec2 anchor;
};

// A few rows of every scene, as the scene tables give them.
const RowCase kRowCases[] = {
    {1, 3, "bg1_fangzi01.png", 2, kInvalidTag, false, false, 1, {0, 0}},
    {1, 8, "bg1_yuan.png", 2, kInvalidTag, true, false, 1, {1, 0}},
    {1, 13, "bg1_ring.png", 2, kInvalidTag, true, false, 1, {0.5f, 0.5f}},
    {1, 17, "1_yun.png", 1, 100, false, false, 1, {0.5f, 0.5f}},
    {1, 19, "bg1_wu00.png", 1, kInvalidTag, false, true, 1, {0.5f, 0}},
    {2, 6, "bg2_di.png", 3, kInvalidTag, true, false, 1, {0, 0}},
    {2, 11, "bg2_yun01.png", 0, kInvalidTag, false, false, 1, {0, 0.5f}},
    {2, 15, "bg2_yun00.png", 0, 100, false, false, 1, {0.5f, 0.5f}},
    {3, 8, "bg3_tree.png", 3, kInvalidTag, false, false, 0.6f, {0.5f, 0}},
    {3, 10, "bg3_tree.png", 3, kInvalidTag, true, false, 1, {0.5f, 0}},
    {3, 14, "1_yun.png", 0, 100, false, false, 1, {0.5f, 0.5f}},
    {4, 5, "bg4_tree.png", 3, kInvalidTag, true, false, 0.8f, {0, 0}},
    {4, 10, "bg4_ring.png", 2, kInvalidTag, false, false, 0.8f, {0.5f, 0.5f}},
    {4, 11, "bg4_ring.png", 3, kInvalidTag, false, false, 0.4f, {0.5f, 0.5f}},
    {5, 3, "bg5_di.png", 0, kInvalidTag, false, false, 1, {0.5f, 0}},
    {5, 6, "bg5_kuang.png", 3, kInvalidTag, false, false, 1, {0.5f, 0}},
};

TEST_F(SceneThemesTest, RowsCarryTheirFramesOrdersTagsFlipsAndScales) {
    Node* parent = freshParent();
    std::map<int, BuiltScene> built;
    for (int scene = 1; scene <= 5; ++scene) {
        SceneBuildOptions options;
        options.parent = parent;
        // All five scenes go under one parent, and the returned lists are kept by scene number so
        // that the cases below can be looked up in any order.
        built[scene] = buildScene(scene, options);
    }
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + " row " + std::to_string(c.row));
        // The bound is asserted before the list is indexed, as a missing row would otherwise be
        // read past the end. Row 19 of scene 1, for example, is nodes[18].
        ASSERT_LT(c.row - 1, static_cast<int>(built[c.scene].nodes.size()));
        Node* n = built[c.scene].nodes[c.row - 1];
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(showsFrame(n, c.frame));
        EXPECT_EQ(n->getLocalZOrder(), c.z);
        EXPECT_EQ(n->getTag(), c.tag);
        EXPECT_EQ(static_cast<Sprite*>(n)->isFlippedX(), c.flipX);
        EXPECT_EQ(static_cast<Sprite*>(n)->isFlippedY(), c.flipY);
        EXPECT_FLOAT_EQ(n->getScaleX(), c.scale);
        EXPECT_EQ(n->getAnchorPoint(), c.anchor);
    }
}

TEST_F(SceneThemesTest, PositionsFollowTheTablesFormulas) {
    Node* parent = freshParent();
    SceneBuildOptions options;
    options.parent = parent;
    // Rows count from 1 here too. With at(), a row that was not built throws and fails the test
    // instead of reading beyond the list.
    auto row = [](const BuiltScene& s, int n) { return s.nodes.at(n - 1); };
    auto ht = [](Node* n) { return n->getContentSize().height; };
    auto wd = [](Node* n) { return n->getContentSize().width; };

    const BuiltScene one = buildScene(1, options);
    EXPECT_EQ(row(one, 1)->getPosition(), Vec2(o.x + 0.5f * vs.width, o.y));
    EXPECT_EQ(row(one, 1)->getTag(), 149);
    EXPECT_EQ(row(one, 2)->getTag(), 150);
    // The lower panel is one screen high and the upper one starts 10 points short of that, so the
    // two overlap: with a height of 960 the upper panel starts at 950 above the origin.
    EXPECT_FLOAT_EQ(row(one, 2)->getPositionY(), o.y + vs.height - 10);
    EXPECT_EQ(row(one, 1)->getContentSize(), vs);
    EXPECT_EQ(row(one, 1)->getColor(), Color3B(207, 253, 242));
    EXPECT_NEAR(row(one, 4)->getPositionY(), row(one, 3)->getPositionY() + 0.5f * ht(row(one, 3)), 1e-3);
    EXPECT_NEAR(row(one, 5)->getPositionY(),
                row(one, 3)->getPositionY() + 0.5f * ht(row(one, 3)) + 0.5f * ht(row(one, 5)), 1e-3);
    EXPECT_NEAR(row(one, 10)->getPositionX(), o.x + 0.25f * wd(row(one, 10)), 1e-3);
    // Row 14 is offset from row 12 by that row's width less 2 points: a width of 200 gives an
    // offset of 198.
    EXPECT_NEAR(row(one, 14)->getPositionX(), row(one, 12)->getPositionX() + wd(row(one, 12)) - 2, 1e-3);
    EXPECT_NEAR(row(one, 16)->getPositionX(), o.x + wd(row(one, 16)), 1e-3);
    EXPECT_NEAR(row(one, 16)->getPositionY(), row(one, 2)->getPositionY() + ht(row(one, 2)), 1e-3);
    // Row 19 is a child of row 18, so its y counts from row 18's own bottom edge and not from the
    // screen: half a point below the parent's top.
    EXPECT_EQ(row(one, 19)->getParent(), row(one, 18));
    EXPECT_NEAR(row(one, 19)->getPositionY(), ht(row(one, 18)) - 0.5f, 1e-3);

    const BuiltScene two = buildScene(2, options);
    // The options give no lowerPanelY, so scene 2 starts 10 points below the top of the screen,
    // the same height at which scene 1 put its upper panel.
    EXPECT_FLOAT_EQ(row(two, 1)->getPositionY(), o.y + vs.height - 10);
    EXPECT_EQ(row(two, 1)->getColor(), Color3B(222, 253, 207));
    EXPECT_FLOAT_EQ(row(two, 5)->getPositionX(), 0);
    EXPECT_NEAR(row(two, 7)->getPositionY(), row(two, 1)->getPositionY() + ht(row(two, 6)), 1e-3);
    EXPECT_NEAR(row(two, 10)->getPositionY(), row(two, 1)->getPositionY() + vs.height - 10, 1e-3);
    EXPECT_NEAR(row(two, 14)->getPositionX(), row(two, 10)->getPositionX() - 0.3f * vs.width, 1e-3);

    const BuiltScene three = buildScene(3, options);
    // From here most heights are measured from a panel's current position instead of the screen,
    // so they hold wherever the panel itself was placed.
    EXPECT_NEAR(row(three, 10)->getPositionY(), row(three, 1)->getPositionY() + 0.9f * vs.height, 1e-3);
    EXPECT_NEAR(row(three, 11)->getPositionY(), row(three, 1)->getPositionY() + ht(row(three, 9)), 1e-3);
    EXPECT_EQ(row(three, 12)->getTag(), 157);

    const BuiltScene four = buildScene(4, options);
    // 1.1 widths puts the row beyond the right edge: on a screen 640 wide it stands at 704, 64
    // points outside.
    EXPECT_NEAR(row(four, 4)->getPositionX(), o.x + 1.1f * vs.width, 1e-3);
    EXPECT_NEAR(row(four, 9)->getPositionY(), row(four, 6)->getPositionY() + 0.4f * vs.height, 1e-3);
    EXPECT_EQ(row(four, 6)->getColor(), Color3B(253, 217, 217));

    const BuiltScene five = buildScene(5, options);
    EXPECT_NEAR(row(five, 6)->getPositionY(), row(five, 5)->getPositionY() + 0.5f * ht(row(five, 5)), 1e-3);
    EXPECT_EQ(row(five, 7)->getTag(), 154);
    EXPECT_EQ(row(five, 7)->getColor(), Color3B(253, 217, 238));
}

TEST_F(SceneThemesTest, SceneSixTurnsItsUpperPanelAndWipesItsStairs) {
    Node* parent = freshParent();
    SceneBuildOptions options;
    options.parent = parent;
    // Stays at -1 if the builder doesn't call placeSpecialSpirit, which the height check further
    // down would then show.
    float spiritY = -1;
    // The callback records the height it is offered and returns no node; the scene is still
    // expected to list its seven nodes.
    options.placeSpecialSpirit = [&](float y) -> Node* {
        spiritY = y;
        return nullptr;
    };
    const BuiltScene six = buildScene(6, options);
    // A fatal check, because the lines below index the list up to nodes[5].
    ASSERT_EQ(six.nodes.size(), 7u);
    Node* lower = six.nodes[0];
    Node* upper = six.nodes[3];
    EXPECT_EQ(lower->getPosition(), Vec2(o.x, o.y + vs.height - 15));
    EXPECT_EQ(lower->getTag(), 156);
    EXPECT_EQ(lower->getColor(), Color3B::WHITE);
    EXPECT_EQ(upper->getTag(), 155);
    // The panel is turned, so its position need not be its lower left corner. The bounding box
    // tells which area it really covers: the full width, starting 9 points below the lower panel's
    // top.
    const Rect box = upper->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), o.x, 1e-2);
    EXPECT_NEAR(box.getMaxX(), o.x + vs.width, 1e-2);
    EXPECT_NEAR(box.getMinY(), lower->getPositionY() + vs.height - 9, 1e-2);
    // The spirit's height is 0.3 of a screen less one whole screen, so it lies 0.7 screens below
    // the upper panel's position: 672 points when the height is 960. Node 5 follows the same
    // pattern with 0.25.
    EXPECT_NEAR(spiritY, upper->getPositionY() + 0.3f * vs.height - vs.height, 1e-2);
    EXPECT_NEAR(six.nodes[5]->getPositionY(), upper->getPositionY() + 0.25f * vs.height - vs.height, 1e-2);

    auto* stairs = dynamic_cast<ProgressTimer*>(six.nodes[2]);
    ASSERT_NE(stairs, nullptr);
    EXPECT_TRUE(stairs->getSprite()->isFlippedX());
    EXPECT_EQ(stairs->getMidpoint(), Vec2(0, 0));
    // With a rate of (1, 0) the visible part grows in width alone, from the midpoint at the left
    // end.
    EXPECT_EQ(stairs->getBarChangeRate(), Vec2(1, 0));
    // At 60 steps a second, 180 steps are three seconds, hence the 50 percent.
    engine.step(180); // half of the six-second wipe
    EXPECT_NEAR(stairs->getPercentage(), 50, 1);
    // That makes 380 steps in all, 20 more than the 360 of one wipe. 20 / 360 is about 6 percent,
    // well under the limit of 15, while a wipe that stopped at its end would still read 100.
    engine.step(200); // past the end: the wipe has begun again
    EXPECT_LT(stairs->getPercentage(), 15);
}

TEST_F(SceneThemesTest, CollectionCellsTakeTheirDifferencesAsOptions) {
    Node* cell = freshParent();
    SceneBuildOptions::NodeList scenery;
    SceneBuildOptions options;
    options.parent = cell;
    // The builder appends to this list, which belongs to the test and so has to outlive both
    // builds.
    options.scenery = &scenery;
    options.lowerPanelY = o.y;
    options.tagLowerPanel = false;
    // The upper panel now starts exactly one screen above the lower one, without the 10 point
    // overlap that the default options give.
    options.upperPanelAbutting = true;
    options.upperPanelExtraHeight = 2;
    options.fogVisible = false;
    // In the run the fog is kept out of the scrolling list; this option puts it in.
    options.fogInScenery = true;
    std::vector<int> firsts;
    // Called once per build with the number that the scene's spirits start from: 0 for scene 1 and
    // 21 for scene 4, which fits seven spirits to a scene. The panels are passed along and must
    // both exist by then.
    options.placeSpirits = [&](int first, Node* lower, Node* upper) {
        firsts.push_back(first);
        EXPECT_NE(lower, nullptr);
        EXPECT_NE(upper, nullptr);
    };

    const BuiltScene one = buildScene(1, options);
    EXPECT_EQ(one.lower->getTag(), kInvalidTag);
    EXPECT_FLOAT_EQ(one.lower->getPositionY(), o.y);
    EXPECT_FLOAT_EQ(one.upper->getPositionY(), o.y + vs.height);
    EXPECT_FLOAT_EQ(one.upper->getContentSize().height, vs.height + 2);
    EXPECT_EQ(one.upper->getTag(), 150);
    // Every formula on the upper panel follows its height.
    EXPECT_NEAR(one.nodes[15]->getPositionY(), one.upper->getPositionY() + vs.height + 2, 1e-3);
    Node* fog = one.nodes[17];
    EXPECT_FALSE(fog->isVisible());
    // Hiding the fog must not stop its motion, so the actions are expected even though it can't be
    // seen.
    EXPECT_GT(fog->getNumberOfRunningActions(), 0u);
    // Checked before scene 4 is built, because that build adds its own nodes to the same list. The
    // two children move along with the fog node, so they need no entry of their own.
    EXPECT_EQ(scenery.size(), one.nodes.size() - 2); // everything but the fog's two children

    const BuiltScene four = buildScene(4, options);
    EXPECT_FLOAT_EQ(four.lower->getPositionY(), o.y);
    // Row 9 stands at 0.4 of the upper panel's height, extra points included: for a screen of 960
    // that is 0.4 * 962 = 384.8 above the panel.
    EXPECT_NEAR(four.nodes[8]->getPositionY(), four.upper->getPositionY() + 0.4f * (vs.height + 2), 1e-3);
    EXPECT_EQ(firsts, (std::vector<int>{0, 21}));
}

TEST_F(SceneThemesTest, FirstSceneOfTheRun) {
    GameScene* play = stillRun();
    ASSERT_NE(play, nullptr);
    // The panels, seven spirits 1..7 and the decorations scroll; the fog stays put.
    int spirits = 0, fogs = 0;
    for (const auto& n : play->scenery().nodes()) {
        if (n->getTag() == GameScene::kTagRidingSpirit) {
            // The count goes up before the comparison, so the first spirit in the list must be
            // kind 1, the second kind 2 and so on. This checks the order as well as the number.
            EXPECT_EQ(spiritKind(n), ++spirits);
        }
        if (showsFrame(n, "bg1_wu00.png") || showsFrame(n, "bg1_wu01.png")) ++fogs;
    }
    EXPECT_EQ(spirits, 7);
    EXPECT_EQ(fogs, 0);
    // Two panels, seven spirits and rows 3 to 17 of the scene table, 24 nodes in all.
    EXPECT_EQ(play->scenery().nodes().size(), 2u + 7u + 15u);
    EXPECT_NE(play->getChildByTag(149), nullptr);
    EXPECT_EQ(play->scenery().progress().speedFactor, 1.0f);
}

TEST_F(SceneThemesTest, TutorialFirstSceneHasNoSpirits) {
    // Has to be set before stillRun(), since the first scene is built while the play scene is
    // being created.
    GameData::getInstance()->guideMode = true;
    GameScene* play = stillRun();
    ASSERT_NE(play, nullptr);
    for (const auto& n : play->scenery().nodes())
        EXPECT_NE(n->getTag(), GameScene::kTagRidingSpirit);
    EXPECT_EQ(play->scenery().nodes().size(), 2u + 15u);
}

TEST_F(SceneThemesTest, FirstMovingFrameTakesTheFirstSpeedStep) {
    // stillRun() would remove the callbacks that set the run going, so this test starts the scene
    // itself and lets the engine drive it.
    auto scene = GameScene::createScene();
    ASSERT_TRUE(scene);
    Director::getInstance()->runWithScene(scene);
    auto* play = static_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
    // The step that sets the run going also makes its first move.
    float before = play->scenery().progress().speedFactor;
    // At most 120 steps, so a run that doesn't start fails at the assertion below instead of
    // looping forever. The factor is sampled ahead of each step, so it ends up as the value just
    // before the starting step.
    for (int f = 0; f < 120 && !play->isRunning; ++f) {
        before = play->scenery().progress().speedFactor;
        engine.step();
    }
    ASSERT_TRUE(play->isRunning);
    EXPECT_EQ(before, 1.0f);
    EXPECT_FLOAT_EQ(play->scenery().progress().speedFactor, 1.08f);
    EXPECT_EQ(play->scenery().progress().speedStage, 1);
}

TEST_F(SceneThemesTest, ScrollingHandsSpiritsOnAndDropsWhatHasPassed) {
    GameScene* play = stillRun();
    ASSERT_NE(play, nullptr);
    Node* spirit = nullptr;
    Node* decoration = nullptr;
    for (const auto& n : play->scenery().nodes()) {
        if (!spirit && n->getTag() == GameScene::kTagRidingSpirit) spirit = n;
        if (!decoration && showsFrame(n, "bg1_fangzi01.png")) decoration = n;
    }
    ASSERT_NE(spirit, nullptr);
    ASSERT_NE(decoration, nullptr);
    const float spiritY = spirit->getPositionY();
    // Half a point above the screen: a move of 0.8 brings the spirit to 0.3 below the top edge, so
    // it enters on this very step.
    spirit->setPositionY(vs.height + 0.5f);
    // The decoration is anchored at its bottom, so this leaves its top edge half a point inside
    // the screen; the same 0.8 takes it 0.3 below the bottom and out of sight.
    decoration->setPositionY(o.y - decoration->getContentSize().height + 0.5f);
    // The second reference keeps the node alive once the layer has let go of it, so that its
    // missing parent can still be checked.
    auto keep = Ptr<Node>::share(decoration);
    const size_t before = play->scenery().nodes().size();

    play->backgroundMove();
    EXPECT_NEAR(spirit->getPositionY(), vs.height - 0.3f, 1e-3);
    EXPECT_EQ(play->activeSpriteList().size(), 1u);
    EXPECT_EQ(play->activeSpriteList().front().get(), spirit);
    EXPECT_EQ(keep->getParent(), nullptr);
    // Two entries go for different reasons: the spirit has moved to the active list, the
    // decoration has been dropped.
    EXPECT_EQ(play->scenery().nodes().size(), before - 2);
    EXPECT_GT(spiritY, vs.height); // the others still ride above the screen

    play->backgroundMove(); // the scenery step no longer moves a spirit that has entered
    EXPECT_NEAR(spirit->getPositionY(), vs.height - 0.3f, 1e-3);
}

TEST_F(SceneThemesTest, CloudDriftsAndWrapsToTheRight) {
    GameScene* play = stillRun();
    ASSERT_NE(play, nullptr);
    std::vector<Node*> clouds;
    for (const auto& n : play->scenery().nodes())
        if (n->getTag() == SceneTags::kCloud) clouds.push_back(n);
    ASSERT_GE(clouds.size(), 2u);
    Node* wrapping = clouds[0];
    Node* drifting = clouds[1];
    const float quarter = 0.25f * wrapping->getContentSize().width;
    // One step of 0.8 takes x from 0.5 - quarter to -0.3 - quarter, just past the point where a
    // cloud wraps. The other cloud is far from the edge and shows the plain drift of 0.8 to the
    // left and down.
    wrapping->setPosition(Vec2(0.5f - quarter, 300));
    drifting->setPosition(Vec2(200, 400));

    play->backgroundMove();
    EXPECT_FLOAT_EQ(wrapping->getPositionX(), o.x + vs.width + quarter);
    // Wrapping changes x alone; the fall of 0.8 goes on in the same step.
    EXPECT_NEAR(wrapping->getPositionY(), 299.2f, 1e-3);
    EXPECT_NEAR(drifting->getPositionX(), 199.2f, 1e-3);
    EXPECT_NEAR(drifting->getPositionY(), 399.2f, 1e-3);
}

// The last scene starts again exactly when its lower panel's top edge comes below 15 points.
TEST_F(SceneThemesTest, SceneSixRepeatsWhenItsLowerPanelsTopPassesFifteen) {
    GameScene* play = stillRun();
    ASSERT_NE(play, nullptr);
    play->initBackgroundSix();
    auto first = Ptr<Node>::share(play->getChildByTag(SceneTags::kSixLowerPanel));
    ASSERT_TRUE(first);
    const float height = first->getContentSize().height;
    struct Case {
        float top;
        bool repeats;
    };
    // The offsets are a sixteenth of a point, which a float holds exactly, so subtracting and
    // adding a whole panel height gives the same top back. The repeating case stands last.
    for (const Case c : {Case{15.0625f, false}, Case{15.0f, false}, Case{14.9375f, true}}) {
        SCOPED_TRACE(c.top);
        // Looked up afresh in each case, as a repeat puts a new panel under the tag. Holding a
        // reference also stops the new panel from getting the old one's address, which would make
        // the comparison below wrong.
        auto lower = Ptr<Node>::share(play->getChildByTag(SceneTags::kSixLowerPanel));
        ASSERT_TRUE(lower);
        lower->setPositionY(c.top - height);
        ASSERT_EQ(lower->getPositionY() + height, c.top) << "the panel's height is a whole number";
        play->controlBackgroundTwo();
        Node* now = play->getChildByTag(SceneTags::kSixLowerPanel);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now != lower.get(), c.repeats);
        EXPECT_EQ(lower->getParent() == play, !c.repeats) << "the passed panel is removed";
    }
}

// A whole run of scenery: speeds, builds, the endless last scene and the weather timers.
TEST_F(SceneThemesTest, RunClimbsThroughTheScenesOnce) {
    GameScene* play = stillRun();
    ASSERT_NE(play, nullptr);

    // Begins with the starting factor and grows when the factor differs from the last entry, so it
    // ends up as the sequence of speed steps without repeats.
    std::vector<float> speeds{play->scenery().progress().speedFactor};
    std::map<int, std::set<Node*>> panelsSeen; // tag -> distinct panels
    std::vector<Ptr<Node>> retained;           // keeps seen nodes alive so addresses stay distinct
    std::set<Node*> specialSpirits;
    // Index 0 stands for scene 2, as the first scene is there from the start; weatherAtBuild is
    // keyed by the scene number itself, hence the i + 2.
    std::array<bool, 5> built{};
    struct Weather {
        bool rain, snow, meteor;
    };
    std::map<int, Weather> weatherAtBuild;
    const int panelTags[] = {148, 147, 146, 145, 151, 157, 153, 154, 156};

    // Scene 6 is built after 9 panel lengths of scrolling and repeats about every 2 after that.
    const int frames = static_cast<int>(16 * (vs.height - 10) / 0.8f);
    // The count assumes 0.8 points a frame: with a height of 960, 16 * 950 / 0.8 is about 19000
    // frames.
    for (int f = 0; f < frames; ++f) {
        sceneryFrame(play);
        if (play->scenery().progress().speedFactor != speeds.back())
            speeds.push_back(play->scenery().progress().speedFactor);
        for (int i = 0; i < 5; ++i) {
            // The flag makes this happen once per scene, so the timers are read in the frame where
            // the build first shows and not after a later scene has changed them.
            if (play->scenery().progress().sceneBuilt[i] && !built[i]) {
                built[i] = true;
                weatherAtBuild[i + 2] = {play->isScheduled(GameScene::kTimerCreateRain),
                                         play->isScheduled(GameScene::kTimerCreateSnow),
                                         play->isScheduled(GameScene::kTimerCreateMeteor)};
            }
        }
        for (const auto& child : play->getChildren()) {
            // Panels are told apart by address; insert() reports whether one is new, and new ones
            // are retained so that no later panel can reuse the address.
            for (int tag : panelTags)
                if (child->getTag() == tag && panelsSeen[tag].insert(child.get()).second)
                    retained.push_back(child);
            if (spiritKind(child) == 36 && specialSpirits.insert(child.get()).second)
                retained.push_back(child);
        }
    }

    // Seven steps of 0.08 lead from 1.0 to 1.56, followed by 1.6 and the top speed of 1.7.
    const std::vector<float> expected{1.0f, 1.08f, 1.16f, 1.24f, 1.32f, 1.4f, 1.48f, 1.56f, 1.6f, 1.7f};
    EXPECT_EQ(speeds, expected); // the same float constants, so exact
    EXPECT_TRUE(play->scenery().progress().secondSceneReached);

    for (int tag : {148, 147, 146, 145, 151, 157, 153, 154})
        EXPECT_EQ(panelsSeen[tag].size(), 1u) << "tag " << tag;
    // Of the 16 panel lengths scrolled, scene 6 is there from about the 9th and repeats near 11,
    // 13 and 15, which makes four lower panels.
    EXPECT_GE(panelsSeen[156].size(), 4u); // scene 6 went on repeating
    // Scene 6 repeats but its special spirit does not: one is expected in the whole run.
    EXPECT_EQ(specialSpirits.size(), 1u);
    EXPECT_TRUE(play->scenery().progress().specialSpiritPlaced);

    // stillRun() removed the layer's callbacks, so a timer found here was started by a scene
    // build. Scene 3 brings rain, scene 4 swaps it for snow, scene 5 swaps that for stars, and
    // scene 6 lets the stars go on.
    EXPECT_FALSE(weatherAtBuild[2].rain || weatherAtBuild[2].snow || weatherAtBuild[2].meteor);
    EXPECT_TRUE(weatherAtBuild[3].rain && !weatherAtBuild[3].snow && !weatherAtBuild[3].meteor);
    EXPECT_TRUE(!weatherAtBuild[4].rain && weatherAtBuild[4].snow && !weatherAtBuild[4].meteor);
    EXPECT_TRUE(!weatherAtBuild[5].rain && !weatherAtBuild[5].snow && weatherAtBuild[5].meteor);
    EXPECT_TRUE(!weatherAtBuild[6].rain && !weatherAtBuild[6].snow && weatherAtBuild[6].meteor);
    EXPECT_TRUE(play->isScheduled(GameScene::kTimerCreateMeteor));
}

} // namespace
