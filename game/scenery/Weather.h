#pragma once
// Rain, snow and falling stars. A wave of drops is stacked up the screen's height just beyond its right
// edge and every drop then falls down to the left by a fixed step each frame until it has left. The play
// layer and the collection screen each keep their own drops in their own lists; what the two screens do
// differently is a WeatherRules value.
#include "engine/base/Geometry.h"
#include "engine/scene/NodeList.h"
#include "engine/scene/Sprite.h"

enum class WeatherKind { Rain, Snow, Meteor };

/// How the drops of one screen fall and when they leave it.
struct WeatherRules {
    /// Points per frame, by kind.
    engine::Vec2 rainStep, snowStep, meteorStep;
    /// A drop leaves as soon as its x is below 0 as well, not only once its y is below 0.
    bool leftEdgeRetires = true;

    constexpr engine::Vec2 step(WeatherKind kind) const {
        return kind == WeatherKind::Rain ? rainStep : kind == WeatherKind::Snow ? snowStep : meteorStep;
    }
};

/// The run: drops leave through the bottom or the left edge.
inline constexpr WeatherRules kRunWeather{{-10, -10}, {-7, -10}, {-10, -15}, true};
/// The collection screen: faster stars, and drops stay until they are below the screen.
inline constexpr WeatherRules kCollectionWeather{{-10, -10}, {-7, -10}, {-20, -20}, false};

/// Z-order of the drops on the layer that shows them.
inline constexpr int kZWeatherDrops = 5;

/// Seconds between two waves of the kind (the period of its timer).
float weatherWaveInterval(WeatherKind kind);

/// Number of drops in one wave of the kind.
int weatherWaveSize(WeatherKind kind);

/// Adds one wave of the kind to `layer` and appends its drops to `drops`.
void createWeatherWave(WeatherKind kind, engine::Node* layer, engine::NodeList<engine::Sprite>& drops);

/// Moves every drop of the list once by the kind's step and removes those that left (from the list, and
/// from their parent with clean-up).
void moveWeatherDrops(WeatherKind kind, engine::NodeList<engine::Sprite>& drops, const WeatherRules& rules);
