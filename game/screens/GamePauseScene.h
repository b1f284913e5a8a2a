#pragma once
#include "engine/scene/Scene.h"

#include <functional>

namespace engine {
class RenderTexture;
}

/// The pause screen pushed over a frozen run: the run's picture greyed out, and continue, back to the
/// title and restart.
class GamePauseScene : public engine::Layer {
public:
    /// A scene of the frozen picture (flipped vertically when `flipped`, tinted grey) under a pause layer.
    static engine::Ptr<engine::Scene> createScene(engine::RenderTexture* texture, bool flipped);
    static engine::Ptr<GamePauseScene> create();

    bool init() override;

    // Button tags.
    static constexpr int kTagContinue = 1;
    static constexpr int kTagHome = 2;
    static constexpr int kTagRestart = 3;

    void initData();
    void menuCallBack(engine::Node* sender);

    /// Set once back or restart was pressed.
    bool leaving = false;

private:
    /// Leaves the run for the scene the factory builds (after the lock is taken): keeps a better best
    /// score and clears the run's score.
    void leaveRun(const std::function<engine::Ptr<engine::Scene>()>& makeNext, float fadeSeconds);
};
