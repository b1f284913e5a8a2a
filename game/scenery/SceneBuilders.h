#pragma once
// The six background scenes of a run as data, and the one builder that turns a scene's rows into nodes.
// The play layer builds them scrolling above the screen; the collection screen builds scenes 1 to 5 as
// still pictures in its table cells. Everything the two do differently is a field of SceneBuildOptions.
#include "engine/scene/Node.h"

#include <functional>
#include <optional>
#include <vector>

/// Tags the scene rows give to nodes that other code looks up.
namespace SceneTags {
inline constexpr int kCloud = 100;
/// Lower panels of scenes 1..5 (speed steps), indexed by scene - 1.
inline constexpr int kLowerPanel[5] = {149, 148, 147, 146, 145};
/// Upper panels of scenes 1..5 (each triggers the next scene), indexed by scene - 1.
inline constexpr int kUpperPanel[5] = {150, 151, 157, 153, 154};
inline constexpr int kSixLowerPanel = 156;
inline constexpr int kSixUpperPanel = 155;
} // namespace SceneTags

/// How and where one scene is built.
struct SceneBuildOptions {
    using NodeList = std::vector<engine::Ptr<engine::Node>>;

    /// Receives every node of the scene (required).
    engine::Node* parent = nullptr;
    /// The nodes that scroll (or drift) join this list in table order; null keeps no list.
    NodeList* scenery = nullptr;
    /// Where the lower panel's bottom edge stands instead of its place in the run.
    std::optional<float> lowerPanelY;
    /// Whether the lower panel carries its speed-step tag.
    bool tagLowerPanel = true;
    /// The upper panel starts right on top of the lower one instead of overlapping it by 10 points.
    bool upperPanelAbutting = false;
    /// Added to the upper panel's height (every position measured on the upper panel follows it).
    float upperPanelExtraHeight = 0;
    /// Runs the fog, pulse and stair-wipe motions; without them the pictures stand still and whole.
    bool startMotions = true;
    bool fogVisible = true;
    /// In the run the fog stays at the bottom of the screen, so it is kept out of the scenery list.
    bool fogInScenery = false;
    /// Called where the scene's spirits belong, with the first spirit number (0, 7, ... 28) and the two
    /// panels; null places none.
    std::function<void(int first, engine::Node* lower, engine::Node* upper)> placeSpirits;
    /// Scene 6: called with the y of the special spirit; returns the spirit made (or null for none).
    std::function<engine::Node*(float y)> placeSpecialSpirit;
};

/// The nodes of a built scene, by row number of the scene's table (nodes[n - 1] is row n).
struct BuiltScene {
    engine::Node* lower = nullptr;
    engine::Node* upper = nullptr;
    std::vector<engine::Node*> nodes;
};

/// Builds scene 1..6 into options.parent; any other number builds nothing (with a log line).
BuiltScene buildScene(int scene, const SceneBuildOptions& options);

/// The sky colour of scene 1..6 (scene 1's for any other number), for what surrounds the picture.
engine::Color3B sceneSkyColor(int scene);
