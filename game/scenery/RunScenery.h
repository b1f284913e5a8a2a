#pragma once
// The six background scenes of a run: building them, scrolling them, and the speed steps and weather
// changes their panels trigger.
#include "engine/scene/NodeList.h"

#include <array>

class GameScene;

/// The run's scenery and how far the run has come through its scenes; only this part builds, scrolls
/// and retires scenery and changes the speed.
class RunScenery {
public:
    /// How far the run has come.
    struct Progress {
        float speedFactor = 1.0f;
        int speedStage = 0;               ///< lower panels passed, 0..5
        std::array<bool, 5> sceneBuilt{}; ///< scenes 2..6
        bool secondSceneReached = false;
        bool specialSpiritPlaced = false;
    };

    explicit RunScenery(GameScene& run) : run_(run) {}

    /// Builds scene 1..6 above the screen with what building it changes: sky, speed, weather.
    void build(int scene);
    /// One frame of scrolling: spirits that come onto the screen move over to the run's spirit list.
    void scroll();
    /// The speed steps and the next scenes that the panels passing below the screen trigger.
    void checkPanels();
    /// The seven spirits of a scene (first + 1 to first + 7) over its two panels.
    void placeSpirits(int first, engine::Node* lowerPanel, engine::Node* upperPanel);
    /// Takes every scenery node off the layer.
    void removeAll();

    const Progress& progress() const { return progress_; }
    /// For a run arranged part-way through its scenes (tests and benchmarks).
    void setProgress(const Progress& progress) { progress_ = progress; }
    /// The scrolling nodes, in the order they were built.
    const engine::NodeList<>& nodes() const { return nodes_; }

private:
    void buildLastScene();

    GameScene& run_;
    Progress progress_;
    engine::NodeList<> nodes_;
};
