#pragma once
// A running scene with one node in it, stepped at the fixed 60 Hz; no renderer is needed for actions and
// timers.
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

inline constexpr float kStep = 1.0f / 60;

/// A node that reports its destruction, to prove who keeps it alive.
class ProbeNode : public engine::Node {
public:
    static engine::Ptr<ProbeNode> create(bool* destroyed) {
        auto n = engine::Ptr<ProbeNode>::adopt(new ProbeNode());
        n->destroyed_ = destroyed;
        return n;
    }
    ~ProbeNode() override {
        if (destroyed_) *destroyed_ = true;
    }
    std::function<void(float)> onUpdate;
    void update(float dt) override {
        if (onUpdate) onUpdate(dt);
    }

private:
    bool* destroyed_ = nullptr;
};

class RunningSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        node = nullptr;
        scene = nullptr;
        engine::Director::resetInstance();
    }
    /// Advances n fixed steps.
    void step(int n = 1, float dt = kStep) {
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance()->step(dt);
    }
    engine::Scheduler& scheduler() { return engine::Director::getInstance()->getScheduler(); }

    engine::Ptr<engine::Scene> scene;
    engine::Ptr<engine::Node> node;
};

} // namespace testsupport
