#pragma once
// The weather of a run: rain in scene 3, snow in scene 4, falling stars from scene 5 on. The scene
// builders start and stop its timers; the frame step moves the drops while the run moves.
#include "scenery/Weather.h"

class GameScene;

/// The run's drops of each kind and which weather falls; only this part adds or retires drops.
class RunWeather {
public:
    explicit RunWeather(GameScene& run) : run_(run) {}

    /// Starts the timer of one weather (0 rain, 1 snow, 2 meteors) and stops the others; the weather
    /// runs until the next scene's build changes it.
    void start(int kind);
    /// Starts the current weather's timer again (a death stops every timer; a revive restarts it).
    void resume();
    /// Adds one wave of the kind to the run.
    void addWave(WeatherKind kind);
    /// Moves the drops of the kind one frame on and retires those that left.
    void move(WeatherKind kind);
    /// Leaves no drop of any kind in the lists (they stay on the layer until it goes).
    void forgetDrops();

    /// The drops of the kind on the screen.
    const engine::NodeList<engine::Sprite>& drops(WeatherKind kind) const;
    /// The weather started last (0 rain, 1 snow, 2 meteors), -1 before any.
    int current() const { return current_; }

private:
    engine::NodeList<engine::Sprite>& list(WeatherKind kind);

    GameScene& run_;
    engine::NodeList<engine::Sprite> rain_, snow_, meteor_;
    int current_ = -1;
};
