/*
 * Sends synthetic touches and key releases through the dispatcher on an empty headless scene and
 * checks who hears them and in what order. Listeners are attached to nodes, so scene order,
 * pausing and detaching decide the delivery. The touch listeners made by the helper append to one
 * shared string, which a test compares as a whole. That text accumulates, so a second round of
 * input either follows a clear or is compared together with the first.
 */
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class EventDispatcherTest : public testsupport::EngineTest {
protected:
    void SetUp() override { scene = engine.runEmptyScene(); }
    EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }

    /// Adds a node at z with a touch listener that logs into `log` and claims when asked to.
    Ptr<Node> addListeningNode(Node* parent, int z, const std::string& name, bool claims, bool swallows) {
        auto n = Node::create();
        parent->addChild(n, z);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The name and the claim flag are captured by value because the callback runs after this
        // helper has returned.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log += name + ".began ";
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log += name + ".moved "; };
        l->onTouchEnded = [this, name](Touch*, Event*) { log += name + ".ended "; };
        events().addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }

    Scene* scene = nullptr;
    std::string log;
};

TEST_F(EventDispatcherTest, FrontMostFirstAndClaimedMovesGoOnlyToClaimers) {
    auto back = addListeningNode(scene, 0, "back", true, false);
    auto front = addListeningNode(scene, 10, "front", false, false);
    // This z counts among the children of "back" alone, so "child" stays behind "front" at 10.
    auto child = addListeningNode(back, 0, "child", true, false);
    events().touchBegan(0, Vec2(1, 1));
    events().touchMoved(0, Vec2(2, 2));
    events().touchEnded(0, Vec2(2, 2));
    // The child draws after its parent, so it is in front of it; "front" does not claim.
    EXPECT_EQ(log, "front.began child.began back.began child.moved back.moved child.ended back.ended ");
}

TEST_F(EventDispatcherTest, SwallowingStopsListenersBehind) {
    auto back = addListeningNode(scene, 0, "back", true, false);
    auto dialog = addListeningNode(scene, 100, "dialog", true, true);
    events().touchBegan(0, Vec2(1, 1));
    events().touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(log, "dialog.began dialog.ended ");
    // A swallowing listener that does not claim lets the touch through.
    log.clear();
    // Left in place, the dialog would swallow the next touch as well, and "back" would stay
    // silent.
    dialog->removeFromParent();
    auto passive = addListeningNode(scene, 100, "passive", false, true);
    events().touchBegan(1, Vec2(1, 1));
    EXPECT_EQ(log, "passive.began back.began ");
}

TEST_F(EventDispatcherTest, PausedAndDetachedNodesHearNothing) {
    auto a = addListeningNode(scene, 0, "a", true, false);
    auto b = addListeningNode(scene, 0, "b", true, false);
    a->pause();
    // The local pointer still holds b, so its silence comes from being out of the scene, not from
    // having been destroyed.
    b->removeFromParentAndCleanup(false);
    events().touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(log, "");
    a->resume();
    // Pointer 0 was pressed above and not lifted, so another id is used to make this a new touch.
    events().touchBegan(1, Vec2(1, 1));
    EXPECT_EQ(log, "a.began ");
}

TEST_F(EventDispatcherTest, KeyReleaseStopsPropagation) {
    std::string keys;
    auto addKeyNode = [&](int z, const std::string& name, bool stop) {
        auto n = Node::create();
        scene->addChild(n, z);
        auto l = EventListenerKeyboard::create();
        l->onKeyReleased = [&keys, name, stop](KeyCode k, Event* e) {
            if (k == KeyCode::Back) keys += name + " ";
            if (stop) e->stopPropagation();
        };
        events().addEventListenerWithSceneGraphPriority(l, n);
        return n;
    };
    auto low = addKeyNode(0, "low", false);
    auto top = addKeyNode(5, "top", true);
    events().keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, "top ");
    top->removeFromParent();
    // With "top" gone nobody stops the event, so "low" adds its name to the text left by the first
    // release.
    events().keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, "top low ");
}

TEST_F(EventDispatcherTest, ListenerRemovingItsOwnNodeMidTouchIsSafe) {
    auto n = Node::create();
    scene->addChild(n);
    auto l = EventListenerTouchOneByOne::create();
    // The callback captures a raw pointer because a counted one would let the listener keep its
    // own node alive, and the removal would no longer give up the last outside reference.
    Node* raw = n.get();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [raw](Touch*, Event*) { raw->removeFromParent(); };
    events().addEventListenerWithSceneGraphPriority(l, n);
    n = nullptr; // the scene holds the only reference now
    events().touchBegan(0, Vec2(1, 1));
    events().touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The touch must be forgotten even though its claimer left the scene while handling the end.
    EXPECT_EQ(events().activeTouchCount(), 0u);
}

} // namespace
