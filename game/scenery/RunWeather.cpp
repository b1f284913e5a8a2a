/*
 * Runs the three weather timers and keeps one list of drops per kind. start() leaves a single
 * timer running, whose ticks go through addWave() into the matching list, and move() works on that
 * same list. current_ remembers the number, so resume() can schedule the same timer again.
 */
#include "scenery/RunWeather.h"

#include "play/GameScene.h"

#include <iterator>
#include <utility>

namespace {

constexpr float kRainInterval = 0.8f;
constexpr float kSnowInterval = 0.8f;
constexpr float kMeteorInterval = 1.0f;

struct WeatherTimer {
    WeatherKind kind;
    const char* key;
    float interval;
};

// start() uses its number as an index here, so the order is fixed: 0 rain, 1 snow, 2 meteors.
constexpr WeatherTimer kTimers[] = {{WeatherKind::Rain, GameScene::kTimerCreateRain, kRainInterval},
                                    {WeatherKind::Snow, GameScene::kTimerCreateSnow, kSnowInterval},
                                    {WeatherKind::Meteor, GameScene::kTimerCreateMeteor, kMeteorInterval}};

} // namespace

void RunWeather::start(int kind) {
    current_ = kind;
    for (int k = 0; k < static_cast<int>(std::size(kTimers)); ++k) {
        if (k != kind) {
            run_.unschedule(kTimers[k].key);
            continue;
        }
        const WeatherKind wave = kTimers[k].kind;
        // The callback holds this, so the timer must not outlive the object.
        run_.schedule([this, wave](float) { addWave(wave); }, kTimers[k].interval, kTimers[k].key);
    }
}

void RunWeather::resume() {
    if (current_ >= 0) start(current_);
}

void RunWeather::addWave(WeatherKind kind) {
    createWeatherWave(kind, &run_, list(kind));
}

void RunWeather::move(WeatherKind kind) {
    moveWeatherDrops(kind, list(kind), kRunWeather);
}

void RunWeather::forgetDrops() {
    rain_.clear();
    snow_.clear();
    meteor_.clear();
}

const engine::NodeList<engine::Sprite>& RunWeather::drops(WeatherKind kind) const {
    return kind == WeatherKind::Rain ? rain_ : kind == WeatherKind::Snow ? snow_ : meteor_;
}

engine::NodeList<engine::Sprite>& RunWeather::list(WeatherKind kind) {
    // The cast is legal because this object is not const here.
    return const_cast<engine::NodeList<engine::Sprite>&>(std::as_const(*this).drops(kind));
}
