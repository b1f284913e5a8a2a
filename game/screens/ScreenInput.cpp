/*
 * Makes a screen modal by tying a touch or key listener to its node. Scene-graph priority offers
 * an event to the nodes on top first.
 */
#include "screens/ScreenInput.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Node.h"

#include <utility>

using namespace engine;

void claimAllTouches(Node* screen) {
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Swallowing works only for a claimed touch, hence the true.
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, screen);
}

void handleKeyReleaseHere(Node* screen, std::function<void()> onRelease) {
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [onRelease = std::move(onRelease)](KeyCode, Event* event) {
        // Stopped first, before the callback can change the scene.
        event->stopPropagation();
        onRelease();
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, screen);
}
