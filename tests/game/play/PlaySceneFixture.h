#pragma once
// A real play scene on the headless engine, with the shipped atlases and fresh game state.
#include "app/AppDelegate.h"
#include "core/GameData.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "game/play/RunArrangement.h"
#include "play/GameScene.h"
#include "support/CallLogs.h"
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <string>

class PlaySceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        GameData::getInstance()->resetToDefaults();
        AppDelegate::loadResoures();
    }

    /// Runs a new play scene and steps once so it has entered.
    GameScene* startRun() {
        auto scene = GameScene::createScene();
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        engine::Director* d = engine::Director::getInstance();
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        engine.step();
        return static_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
    }

    /// Number of times the effect was asked for since the last clear.
    static int effectCount(const std::string& file) {
        const auto& calls = testsupport::audioCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& c) {
            return c.op == "playEffect" && c.file == file;
        }));
    }

    static engine::Size visible() { return engine::Director::getInstance()->getVisibleSize(); }
    static engine::Vec2 leftHalf() { return {0.25f * visible().width, 0.5f * visible().height}; }
    static engine::Vec2 rightHalf() { return {0.75f * visible().width, 0.5f * visible().height}; }
};
