#pragma once
// Screens on the real headless engine: shipped atlases, fresh game state, no play-time limit, and no
// desktop programs started by the platform bridge.
#include "app/AppDelegate.h"
#include "core/GameData.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/services/AudioEngine.h"
#include "platform/QPlatform.h"
#include "support/CallLogs.h"
#include "support/HeadlessEngine.h"
#include "support/RunningLayer.h"

#include <algorithm>
#include <string>

class ScreenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        GameData::getInstance()->resetToDefaults();
        AppDelegate::loadResoures();
        QPlatform::getInstance()->timeLimitReached = false;
        QPlatform::setDesktopProgramsEnabled(false);
        testsupport::takePlatformRequests();
    }
    void TearDown() override { QPlatform::getInstance()->timeLimitReached = false; }

    static engine::Director* director() { return engine::Director::getInstance(); }

    /// Runs the scene (replacing whatever runs) and steps once so it has entered.
    void show(engine::Lent<engine::Scene> scene) {
        ASSERT_TRUE(scene);
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        engine.step();
    }

    void seconds(float s) { engine.step(static_cast<int>(s * 60 + 0.5f)); }

    /// The first menu item with the tag in the subtree, or null.
    static engine::MenuItem* findItem(engine::Node* root, int tag) {
        if (!root) return nullptr;
        auto* item = dynamic_cast<engine::MenuItem*>(root);
        if (item && item->getTag() == tag) return item;
        for (const auto& child : root->getChildren())
            if (auto* found = findItem(child.get(), tag)) return found;
        return nullptr;
    }

    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(0.5f * s.width, 0.5f * s.height));
    }

    /// A finger down and up on the centre of the item with the tag under the running scene.
    void press(int tag) {
        engine::MenuItem* item = findItem(director()->getRunningScene(), tag);
        ASSERT_TRUE(item) << "no button with tag " << tag;
        tap(centreOf(item));
    }
    void tap(engine::Vec2 at) {
        engine.touchDown(at);
        engine.touchUp(at);
    }

    static int effectCount(const std::string& file) {
        const auto& calls = testsupport::audioCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& c) {
            return c.op == "playEffect" && c.file == file;
        }));
    }
    static int audioCount(const std::string& op, const std::string& file = "") {
        const auto& calls = testsupport::audioCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& c) {
            return c.op == op && (file.empty() || c.file == file);
        }));
    }

    /// The first child of the running scene of type T, or null.
    template <class T> static T* runningLayer() { return testsupport::runningLayer<T>(); }
};
