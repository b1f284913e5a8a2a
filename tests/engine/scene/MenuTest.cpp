/*
 * Sends touches to a menu and checks which of them end in a callback. The fixture's items write
 * their tag to one list when activated, so the list tells which item was called and how often.
 * Each test puts the menu at (0, 0), which makes an item's position its place in the scene, and
 * the touch points are chosen from that.
 */
#include "engine/scene/Menu.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MenuTest : public testsupport::EngineTest {
protected:
    /// A 100 x 50 item centred at (200, 300), images plain nodes of that size.
    MenuItemSprite* addItem(Menu* menu, int tag) {
        auto normal = Node::create(), selected = Node::create(), disabled = Node::create();
        for (Node* n : {normal.get(), selected.get(), disabled.get()})
            n->setContentSize(Size(100, 50));
        auto item = MenuItemSprite::create(normal, selected, disabled,
                                           [this](MenuItem* sender) { calls.push_back(sender->getTag()); });
        item->setTag(tag);
        item->setPosition(200, 300);
        menu->addItem(item);
        return item.get();
    }
    // Needs the engine of the base class, which is built before this member is.
    Scene* scene = engine.runEmptyScene();
    std::vector<int> calls;
};

TEST_F(MenuTest, CallsBackOnlyWhenReleasedInsideTheItem) {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    MenuItemSprite* item = addItem(menu, 7);
    scene->addChild(menu);

    // The item covers x 150 to 250 and y 275 to 325, so (210, 310) is on it and (400, 500) is off.
    engine.touchDown({210, 310});
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    engine.touchMove({400, 500});
    EXPECT_TRUE(item->getNormalImage()->isVisible()) << "moving off shows the normal image again";
    engine.touchUp({400, 500});
    EXPECT_TRUE(calls.empty());

    engine.touchDown({160, 280});
    engine.touchMove({400, 500});
    engine.touchMove({240, 320});
    EXPECT_TRUE(item->getSelectedImage()->isVisible()) << "coming back selects again";
    engine.touchUp({240, 320});
    EXPECT_EQ(calls, std::vector<int>{7});
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, DisabledOrHiddenItemsIgnoreTouches) {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    MenuItemSprite* item = addItem(menu, 3);
    scene->addChild(menu);
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    engine.touchDown({200, 300});
    engine.touchUp({200, 300});
    // Enabled again before the menu is hidden, so the second touch is refused for the hiding and
    // nothing else.
    item->setEnabled(true);
    menu->setVisible(false);
    engine.touchDown({200, 300});
    engine.touchUp({200, 300});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Director::getInstance()->getEventDispatcher().activeTouchCount(), 0u);
}

TEST_F(MenuTest, MenuOnADialogIsServedBeforeTheSwallowingLayerBeneath) {
    auto layer = Layer::create();
    int layerTouches = 0;
    auto swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [&](Touch*, Event*) {
        ++layerTouches;
        return true;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, layer);
    scene->addChild(layer);
    auto dialog = Layer::create();
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    addItem(menu, 5);
    dialog->addChild(menu);
    // Added after the layer, so it lies on top and its menu is asked first, although the layer's
    // listener was registered earlier.
    scene->addChild(dialog);

    engine.touchDown({200, 300});
    engine.touchUp({200, 300});
    EXPECT_EQ(calls, std::vector<int>{5});
    EXPECT_EQ(layerTouches, 0) << "the menu swallowed the touch on its item";
    // Off the item the menu does not claim the touch, so it goes on to the layer, whose count
    // rises from 0 to 1.
    engine.touchDown({600, 900});
    engine.touchUp({600, 900});
    EXPECT_EQ(layerTouches, 1) << "a touch beside the item reaches the layer";
}

} // namespace
