#pragma once
// A started run whose test places blocks and spirits by hand and calls the play methods itself; after
// freeze() nothing moves unless the test moves it.
#include "core/GameData.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "game/play/PlaySceneFixture.h"
#include "play/GameObstacles.h"
#include "play/GameScene.h"
#include "play/GameSprite.h"
#include "support/CallLogs.h"

#include <string>
#include <vector>

class BlockRunTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        GameData::getInstance()->roleColorA = 2;
        GameData::getInstance()->roleColorB = 3;
        layer = startRun();
        ASSERT_NE(layer, nullptr);
        origin = engine::Director::getInstance()->getVisibleOrigin();
    }

    /// Stops the frame step, the timers and the start delay, and takes the set-up's first block away.
    void freeze() {
        layer->unscheduleAllCallbacks();
        layer->stopAllActions();
        layer->spawner().clearBlocks();
    }

    /// Every random number from now on comes from `values`, in a cycle.
    static void useRandom(std::vector<uint32_t> values) {
        engine::setRandomSource([values, i = size_t{0}]() mutable { return values[i++ % values.size()]; });
    }

    /// A plain block of the colour (or a special one for 8) placed with its lower-left corner at `at`.
    GameObstacles* putBlock(int colour, engine::Vec2 at) {
        auto block = GameObstacles::create(colour == GameObstacles::kTagNoMatch ? GameObstacles::kKindSpecial
                                                                                : colour);
        block->setMyTag(colour);
        block->setAnchorPoint(engine::Vec2(0, 0));
        block->setPosition(at);
        layer->spawner().addBlock(block);
        return block.get();
    }

    /// A spirit of the kind on the screen list, with its lower-left corner at `at`.
    GameSprite* putSpirit(int kind, engine::Vec2 at) {
        auto spirit = GameSprite::create(kind);
        spirit->setMyTag(kind);
        spirit->setAnchorPoint(engine::Vec2(0, 0));
        spirit->setPosition(at);
        layer->addChild(spirit, GameScene::kZSpirits, GameScene::kTagRidingSpirit);
        layer->spawner().addSpirit(spirit);
        return spirit.get();
    }

    /// A point inside a holder's box, for placing things that touch it.
    static engine::Vec2 inside(engine::Node* holder) {
        const engine::Rect box = holder->getBoundingBox();
        return engine::Vec2(box.origin.x + 10, box.origin.y + 10);
    }

    template <class T> bool inList(const GameScene::NodeList<T>& list, const engine::Node* node) const {
        for (const auto& n : list)
            if (n.get() == node) return true;
        return false;
    }

    /// The effects played since the last clear, in order.
    static std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& c : testsupport::audioCalls())
            if (c.op == "playEffect") out.push_back(c.file);
        return out;
    }

    GameScene* layer = nullptr;
    engine::Vec2 origin;
};
