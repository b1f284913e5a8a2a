/*
 * Checks the collection screen, a scrolling table of five scenes, each in a cell two screens high,
 * that shows which spirits a player has and which are still missing. A test stores the progress
 * and opens the screen with open(), then scrolls with showScene() before it fetches a cell with
 * cellOf(). Building a cell also changes state that belongs to the whole screen, namely the
 * weather timers and the list of drifting scenery, so some tests scroll back and forth and watch
 * both. The others tap spirits and the back button and follow the flags in GameData.
 */
#include "scenery/GameCollection.h"
#include "support/CallLogs.h"

#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/UserDefault.h"
#include "game/screens/ScreenFixture.h"
#include "play/GameSprite.h"
#include "scenery/SceneBuilders.h"
#include "scenery/Weather.h"
#include "screens/GameGetSpriteLayer.h"
#include "screens/GameStartUI.h"

using namespace engine;

namespace {

/// The collection screen in a plain scene, added the way the title adds it.
class GameCollectionTest : public ScreenTest {
protected:
    /// Opens the screen over a plain scene, or over the title when `onTitle`.
    GameCollection* open(int collision, bool onTitle = false) {
        // The progress goes into the store before the screen is created, so whatever is read while
        // it is being built already sees this value.
        UserDefault::getInstance()->setIntegerForKey(kKeyCollision, collision);
        show(onTitle ? GameStartUI::createScene() : Scene::create());
        // The cast gives both branches of the conditional the common type Node*.
        Node* host =
            onTitle ? static_cast<Node*>(runningLayer<GameStartUI>()) : director()->getRunningScene();
        auto layer = GameCollection::create();
        EXPECT_TRUE(layer && host);
        // The function returns a value, so it cannot use ASSERT_TRUE, which needs a void function.
        // It returns null instead, and the callers assert on that.
        if (!layer || !host) return nullptr;
        host->addChild(layer, 1000);
        engine.step();
        // The local Ptr ends here; the host holds the layer as its child, which keeps the returned
        // raw pointer valid until the layer is removed.
        return layer.get();
    }

    static Size vs() { return director()->getVisibleSize(); }
    static Vec2 origin() { return director()->getVisibleOrigin(); }

    /// Scrolls the table so the lower half of scene 1..5 fills the screen.
    static void showScene(GameCollection* screen, int scene) {
        // A cell is two screens high and scene 1 lies at the bottom, so climbing one scene moves
        // the content down by 2 * height. Scene 3 gives -4 * height.
        screen->getTable()->setContentOffset(Vec2(0, -(scene - 1) * 2 * vs().height));
    }
    static TableViewCell* cellOf(GameCollection* screen, int scene) {
        // Table indices run against the scene numbers: the highest scene has index 0 and scene 1
        // has the last index. Scroll to the scene first, as the tests do, so that its cell is
        // there to be found.
        return screen->getTable()->cellAtIndex(GameCollection::kSceneCount - scene);
    }

    // Gives a placeholder for a null node, another type or a sprite without a frame, so a failed
    // comparison prints something readable and does not crash. textOf below works the same way.
    static std::string frameOf(Node* node) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "<no frame>";
    }
    static std::string textOf(Node* node) {
        auto* label = dynamic_cast<Label*>(node);
        return label ? label->getString() : "<no label>";
    }
    /// The first label anywhere below the node.
    static Label* labelIn(Node* node) {
        // Searches depth first: a child's whole subtree is looked through before its next sibling,
        // so "first" means first in that order and not nearest to the node.
        for (const auto& child : node->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child.get())) return label;
            if (Label* found = labelIn(child.get())) return found;
        }
        return nullptr;
    }

    /// "collected" (a tappable spirit of the number), "silhouette" (black, with "?") or what is wrong.
    static std::string spiritState(TableViewCell* cell, int number) {
        Node* node = cell->getChildByTag(number);
        if (!node) return "<missing>";
        if (node->getLocalZOrder() != GameCollection::kZSpirit) return "<wrong z>";
        // The two states are built differently: a collected spirit sits inside a menu so that it
        // can be tapped, a silhouette is a GameSprite placed directly in the cell. The type of the
        // tagged node therefore decides which set of checks applies.
        if (auto* menu = dynamic_cast<Menu*>(node)) {
            auto* item = menu->getChildrenCount() == 1
                             ? dynamic_cast<MenuItemSprite*>(menu->getChildren()[0].get())
                             : nullptr;
            auto* spirit = item ? dynamic_cast<GameSprite*>(item->getNormalImage()) : nullptr;
            // A null item also leaves spirit null, so the first test stops the line before item is
            // used. Both images of the button must be the same sprite.
            if (!spirit || item->getTag() != number || item->getSelectedImage() != spirit)
                return "<bad item>";
            if (spirit->getMyTag() != number || spirit->getColor() == Color3B::BLACK) return "<bad spirit>";
            return "collected";
        }
        auto* spirit = dynamic_cast<GameSprite*>(node);
        if (!spirit || spirit->getMyTag() != number) return "<not a spirit>";
        Label* mark = labelIn(spirit);
        if (spirit->getColor() != Color3B::BLACK || !mark || mark->getString() != "?")
            return "<bad silhouette>";
        return "silhouette";
    }
};

TEST_F(GameCollectionTest, SpiritsAreCollectedUpToTheStoredProgress) {
    // The values sit at the edges: nothing collected, exactly scene 1 (7), a stop inside scene 3
    // (20, which leaves 21 as a silhouette), every numbered spirit (35), and one more (36), which
    // fills the special slot.
    for (int collision : {0, 7, 20, 35, 36}) {
        GameCollection* screen = open(collision);
        ASSERT_TRUE(screen);
        for (int scene = 1; scene <= 5; ++scene) {
            showScene(screen, scene);
            TableViewCell* cell = cellOf(screen, scene);
            ASSERT_TRUE(cell) << "scene " << scene;
            // Seven spirits belong to each scene and the numbers run on, so scene 3 holds 15 to
            // 21.
            for (int number = 7 * (scene - 1) + 1; number <= 7 * scene; ++number)
                EXPECT_EQ(spiritState(cell, number), number <= collision ? "collected" : "silhouette")
                    << "COLLISION " << collision << " spirit " << number;
        }
        // The loop above ended on scene 5, so its cell is still in view here.
        Node* slot = cellOf(screen, 5)->getChildByTag(GameCollection::kTagSpecialSlot);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->getLocalZOrder(), GameCollection::kZSpirit);
        if (collision > 35) {
            EXPECT_EQ(frameOf(slot), "boss.png");
        } else {
            EXPECT_EQ(textOf(slot), "?") << collision;
            EXPECT_EQ(slot->getColor(), Color3B::BLACK);
        }
    }
}

TEST_F(GameCollectionTest, EachSceneStandsOnItsTrunkWithTheSpiritsAlternatingSides) {
    // With a progress of 3, spirits 1 to 3 are buttons and the rest silhouettes, so both ways of
    // placing a spirit are measured in one run.
    GameCollection* screen = open(3);
    ASSERT_TRUE(screen);
    const float W = vs().width, H = vs().height, ox = origin().x, oy = origin().y;
    for (int scene = 1; scene <= 5; ++scene) {
        showScene(screen, scene);
        TableViewCell* cell = cellOf(screen, scene);
        ASSERT_TRUE(cell);
        EXPECT_NEAR(cell->getPositionY(), (scene - 1) * 2 * H, 0.01) << "scene 1 is at the bottom";

        std::vector<Node*> trunks;
        for (const auto& child : cell->getChildren())
            if (frameOf(child.get()) == "6_tree.png") trunks.push_back(child.get());
        ASSERT_EQ(trunks.size(), 2u);
        // The two trunks are stacked, the first at the bottom of the cell and the second one
        // screen higher. The index relies on the order in which they were added.
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(trunks[i]->getPosition(), Vec2(ox + 0.5f * W, oy + i * H)) << scene;
            EXPECT_EQ(trunks[i]->getAnchorPoint(), Vec2(0.5f, 0));
            EXPECT_FLOAT_EQ(trunks[i]->getScaleY(), 1.1f);
            EXPECT_EQ(trunks[i]->getLocalZOrder(), scene == 1 ? 3 : 4);
        }
        // The upper panel is tagged as in the run; the lower one stands at the bottom without a tag.
        Node* upper = cell->getChildByTag(SceneTags::kUpperPanel[scene - 1]);
        ASSERT_TRUE(upper);
        EXPECT_FLOAT_EQ(upper->getPositionY(), oy + H);
        EXPECT_FLOAT_EQ(upper->getContentSize().height, H + 2);
        EXPECT_FALSE(cell->getChildByTag(SceneTags::kLowerPanel[scene - 1]));

        const float half = 0.5f * trunks[0]->getContentSize().width;
        // Three spirits stand at the quarters of the lower panel, one on the seam, and three at
        // the quarters of the upper panel, which is 2 units taller. For H = 1000 the heights are
        // 250, 500, 750, 1000, 1250.5, 1501 and 1751.5.
        const float heights[7] = {0.25f * H,           0.5f * H,           0.75f * H,          H,
                                  H + 0.25f * (H + 2), H + 0.5f * (H + 2), H + 0.75f * (H + 2)};
        for (int i = 1; i <= 7; ++i) {
            const int number = 7 * (scene - 1) + i;
            Node* node = cell->getChildByTag(number);
            ASSERT_TRUE(node);
            // A collected spirit is placed through its menu item, a silhouette directly.
            Node* placed = dynamic_cast<Menu*>(node) ? node->getChildren()[0].get() : node;
            // Odd places stand right of the trunk and are anchored by their left corner, even ones
            // left of it and anchored by their right corner, so either way the spirit touches the
            // trunk's edge. The count restarts in each scene: number 8 is i = 1 and stands on the
            // right.
            const bool right = i % 2 == 1;
            EXPECT_EQ(placed->getAnchorPoint(), Vec2(right ? 0 : 1, 0)) << number;
            EXPECT_NEAR(placed->getPositionX(), ox + 0.5f * W + (right ? half : -half), 1e-3) << number;
            EXPECT_NEAR(placed->getPositionY(), oy + heights[i - 1], 1e-2) << number;
            if (placed != node) {
                // The spirit fills its button and swings about the corner at the trunk.
                auto* spirit = static_cast<MenuItemSprite*>(placed)->getNormalImage();
                EXPECT_EQ(spirit->getAnchorPoint(), placed->getAnchorPoint()) << number;
                EXPECT_EQ(spirit->getPosition(),
                          Vec2(placed->getAnchorPoint().x * spirit->getContentSize().width, 0))
                    << number;
            }
        }
    }
    // The fog of the first scene is there (and moving) but not shown.
    showScene(screen, 1);
    int fog = 0;
    for (const auto& child : cellOf(screen, 1)->getChildren())
        if (frameOf(child.get()).starts_with("bg1_wu")) {
            ++fog;
            EXPECT_FALSE(child->isVisible());
            EXPECT_GT(child->getNumberOfRunningActions(), 0u);
        }
    EXPECT_EQ(fog, 2);
}

TEST_F(GameCollectionTest, OpensOnSceneOneAndScrollsNoFurtherThanTheFirstOrLastScene) {
    GameCollection* screen = open(0);
    ASSERT_TRUE(screen);
    TableView* table = screen->getTable();
    EXPECT_EQ(screen->numberOfCellsInTableView(table), 5);
    EXPECT_EQ(screen->cellSizeForTable(table), Size(vs().width, 2 * vs().height));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(cellOf(screen, 1));

    // The content follows the finger: pushing it up at the start would show what lies below scene 1.
    const Vec2 mid(0.3f * vs().width, 0.5f * vs().height);
    engine.touchDown(mid);
    engine.touchMove(mid + Vec2(0, 0.2f * vs().height));
    engine.touchMove(mid + Vec2(0, 0.4f * vs().height));
    engine.touchUp(mid + Vec2(0, 0.4f * vs().height));
    // One second leaves time for the content to settle back after the finger is lifted.
    seconds(1);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));

    // Pulling it down climbs towards scene 2; no offset gets past the top of scene 5.
    engine.touchDown(mid);
    engine.touchMove(mid + Vec2(0, -0.2f * vs().height));
    engine.touchMove(mid + Vec2(0, -0.4f * vs().height));
    engine.touchUp(mid + Vec2(0, -0.4f * vs().height));
    EXPECT_LT(table->getContentOffset().y, 0);
    table->setContentOffset(Vec2(0, -100 * vs().height));
    // Five cells of two screens make 10 * height of content, and one screen of it stays visible,
    // so the lowest offset is -9 * height. The far larger request above must be cut to that.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -9 * vs().height);
    EXPECT_TRUE(cellOf(screen, 5));
}

TEST_F(GameCollectionTest, TheLastSceneBuiltChoosesTheWeather) {
    GameCollection* screen = open(0);
    ASSERT_TRUE(screen);
    // Joins the names of the running timers, so one comparison proves both that the expected
    // weather is on and that the other kinds are off.
    auto weather = [&] {
        std::string on;
        if (screen->isScheduled(GameCollection::kTimerRain)) on += "rain ";
        if (screen->isScheduled(GameCollection::kTimerSnow)) on += "snow ";
        if (screen->isScheduled(GameCollection::kTimerMeteor)) on += "meteor ";
        return on;
    };
    EXPECT_EQ(weather(), "") << "scene 1 was built last";
    // The order mixes jumps between two kinds of weather with jumps into scenes that have none, so
    // a timer left over from the scene before would show up in the string.
    const std::pair<int, const char*> steps[] = {{5, "meteor "}, {3, "rain "},   {4, "snow "},
                                                 {2, ""},        {5, "meteor "}, {1, ""}};
    for (const auto& [scene, expected] : steps) {
        showScene(screen, scene);
        EXPECT_EQ(weather(), expected) << "scene " << scene;
    }

    showScene(screen, 5);
    seconds(1.1f);
    ASSERT_FALSE(screen->meteorList.empty());
    // Stars fall faster here than in a run.
    Ptr<Node> star = screen->meteorList.back(); // held: it is freed once it leaves the screen
    const Vec2 before = star->getPosition();
    engine.step();
    // One step moves the star by exactly 20 units left and 20 down.
    EXPECT_EQ(star->getPosition(), before + Vec2(-20, -20));
    EXPECT_EQ(star->getParent(), static_cast<Node*>(screen));
    EXPECT_EQ(star->getLocalZOrder(), kZWeatherDrops);

    // Back in scene 1 no new wave comes, and the stars already falling finish their fall.
    showScene(screen, 1);
    const size_t falling = screen->meteorList.size();
    seconds(1.0f);
    // Stars may leave the list in this second but none may join it. A new one would also take the
    // last place, so the next check expects the held star still to be at the back.
    EXPECT_LE(screen->meteorList.size(), falling);
    EXPECT_EQ(screen->meteorList.back().get(), star.get());
    EXPECT_LT(star->getPositionX(), 0) << "past the left edge and still falling";
    seconds(2.0f);
    EXPECT_TRUE(screen->meteorList.empty());
    // The held Ptr keeps the star alive after the screen has dropped it, which is what makes this
    // call possible.
    EXPECT_EQ(star->getParent(), nullptr);
}

TEST_F(GameCollectionTest, CloudsDriftWithoutWrappingAndARebuiltCellLeavesTheList) {
    GameCollection* screen = open(0);
    ASSERT_TRUE(screen);
    Node* cloud = nullptr;
    for (const auto& n : screen->sceneryList)
        if (n->getTag() == SceneTags::kCloud) cloud = n.get();
    ASSERT_TRUE(cloud);
    // Placed just right of zero so that the next steps carry it across the edge. It ends at 0.5 -
    // 1.6 = -1.1; a cloud that wrapped would reappear at a large positive x.
    cloud->setPositionX(0.5f);
    engine.step(2);
    EXPECT_NEAR(cloud->getPositionX(), -1.1f, 1e-4) << "no wrap to the right";

    // Each round leaves scene 1 and returns to it, so the list must come back to the same length.
    // Entries left behind by a cleared cell would make it grow with every round.
    const size_t listed = screen->sceneryList.size();
    for (int round = 0; round < 3; ++round)
        for (int scene : {5, 1})
            showScene(screen, scene);
    EXPECT_EQ(screen->sceneryList.size(), listed) << "only the shown scene's nodes are listed";
    for (const auto& n : screen->sceneryList)
        EXPECT_TRUE(n->getParent()) << "nothing of a cleared picture stays";
}

TEST_F(GameCollectionTest, ACollectedSpiritOpensItsDialogWithTheCollectionTitle) {
    GameCollection* screen = open(7);
    ASSERT_TRUE(screen);
    seconds(1.0f);
    // Clearing the log here means that the single getSprite.mp3 counted below comes from the press
    // alone.
    testsupport::clearAudioCalls();
    // Spirit 1 is a silhouette for a player who has none; here spirit 3 is collected.
    press(3);
    GameGetSpriteLayer* dialog = nullptr;
    for (const auto& child : screen->getChildren())
        if (auto* d = dynamic_cast<GameGetSpriteLayer*>(child.get())) dialog = d;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getLocalZOrder(), GameCollection::kZSpiritDialog);
    EXPECT_EQ(GameData::getInstance()->newSpriteKind, 3);
    EXPECT_EQ(GameData::getInstance()->spriteDialogFromCollection, 1);
    // Right after the press the dialog still stands one screen width to the right; 0.3 s later it
    // has slid in to x = 0.
    EXPECT_NEAR(dialog->getPositionX(), vs().width, 0.01);
    EXPECT_EQ(effectCount("getSprite.mp3"), 1);
    const std::string title = StringMgr::getInstance()->getValue("GetSpriteTitle1");
    Label* first = labelIn(dialog->getChildByTag(GameGetSpriteLayer::kTagPanel));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getString(), title);
    seconds(0.3f);
    EXPECT_NEAR(dialog->getPositionX(), 0, 0.01);

    MenuItem* closeButton = findItem(dialog, GameGetSpriteLayer::kTagClose);
    ASSERT_TRUE(closeButton);
    tap(centreOf(closeButton));
    seconds(0.5f);
    // The dialog may be gone by now, so the check looks through the children by type and does not
    // touch the old pointer.
    for (const auto& child : screen->getChildren())
        EXPECT_FALSE(dynamic_cast<GameGetSpriteLayer*>(child.get()));
    // Closing the dialog resets its own flag but leaves the menu lock alone, since that lock
    // belongs to the collection screen.
    EXPECT_EQ(GameData::getInstance()->spriteDialogFromCollection, 0);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 1) << "the collection is still open";
}

TEST_F(GameCollectionTest, ASilhouetteOpensNothing) {
    GameCollection* screen = open(0);
    ASSERT_TRUE(screen);
    // The same spirit opens a dialog in the test above, where the progress is 7. Here it is 0, so
    // the missing dialog comes down to the progress.
    Node* spirit = cellOf(screen, 1)->getChildByTag(3);
    ASSERT_TRUE(spirit);
    tap(centreOf(spirit));
    seconds(0.5f);
    for (const auto& child : screen->getChildren())
        EXPECT_FALSE(dynamic_cast<GameGetSpriteLayer*>(child.get()));
    EXPECT_EQ(GameData::getInstance()->spriteDialogFromCollection, 0);
}

TEST_F(GameCollectionTest, BackButtonOrAnyKeyClosesAndAsksTheTitleBack) {
    for (bool byKey : {false, true}) {
        // The title is needed underneath this time, because the test also checks that it does not
        // react to the key and that it is asked to move back in.
        GameCollection* screen = open(0, true);
        ASSERT_TRUE(screen);
        // The screen leaves its parent at the end of each round, so this reference keeps it alive
        // for the last getParent() check.
        auto keep = Ptr<GameCollection>::share(screen);
        EXPECT_EQ(GameData::getInstance()->menuLocked, 1);
        seconds(1.0f); // the back button has dropped into place
        EXPECT_EQ(screen->getChildByTag(GameCollection::kTagBackMenu)->getPosition(), Vec2(0, 0));
        testsupport::clearAudioCalls();
        if (byKey)
            director()->getEventDispatcher().keyReleased(KeyCode::Menu);
        else
            press(GameCollection::kTagBack);
        EXPECT_FALSE(director()->isEndRequested()) << "the title underneath does not hear the key";
        EXPECT_EQ(effectCount("hit.wav"), 1) << byKey;
        // The lock is released and the title called back at once on closing, while the screen
        // itself is still sliding out.
        EXPECT_EQ(GameData::getInstance()->menuLocked, 0);
        EXPECT_TRUE(GameData::getInstance()->titleMoveInPending);
        // Pressing again while it slides away changes nothing.
        director()->getEventDispatcher().keyReleased(KeyCode::Back);
        EXPECT_EQ(effectCount("hit.wav"), 1) << byKey;
        seconds(0.3f);
        // At 0.3 s the back menu has risen to 200 and the screen is still attached; by 0.5 s it
        // has been removed.
        EXPECT_FLOAT_EQ(screen->getChildByTag(GameCollection::kTagBackMenu)->getPositionY(), 200);
        EXPECT_TRUE(screen->getParent());
        seconds(0.2f);
        EXPECT_FALSE(screen->getParent());
    }
}

} // namespace
