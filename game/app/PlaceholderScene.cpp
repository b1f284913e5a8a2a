/*
 * Shows one monster sprite that pulses and spins in an endless loop over a plain background and
 * glides to wherever the screen is touched.
 */
#include "app/PlaceholderScene.h"

#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;

bool PlaceholderScene::init() {
    if (!Scene::init()) return false;
    Size vs = Director::getInstance()->getVisibleSize();
    auto bg = LayerColor::create(Color4B(250, 236, 214, 255));
    addChild(bg);
    auto monster = Sprite::createWithSpriteFrameName("b_renwu_00.png");
    monster->setPosition(vs.width / 2, vs.height / 2);
    addChild(monster, 1, 1);
    monster->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.4f, 1.15f), ScaleTo::create(0.4f, 1.0f), RotateBy::create(0.6f, 360))));
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [monster = monster.get()](Touch* t, Event*) {
        // Stopping the move in flight by its tag lets a new touch replace it, so two moves never
        // pull at once; the looping pulse is not given this tag and runs on.
        monster->stopActionByTag(7);
        auto move = MoveTo::create(0.3f, t->getLocation());
        move->setTag(7);
        monster->runAction(move);
        return true;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
