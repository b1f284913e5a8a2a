// The weather of a run: rain in scene 3, snow in scene 4, falling stars from scene 5 on. The scene
// builders start and stop the timers; the frame step moves the drops while the run moves.
#include "play/GameScene.h"
#include "scenery/Weather.h"

#include <iterator>

namespace {

constexpr float kRainInterval = 0.8f;
constexpr float kSnowInterval = 0.8f;
constexpr float kMeteorInterval = 1.0f;

} // namespace

// Leaves at most one weather timer scheduled: the loop unschedules the other kinds' keys, so
// calling with kind 1 stops rain and meteors and starts snow.
void GameScene::startWeather(int kind) {
    // The row index is the kind, so the order must match the callers: building scene 3 passes 0,
    // scene 4 passes 1 and scene 5 passes 2.
    const struct {
        const char* key;
        float interval;
        void (GameScene::*timer)(float);
    } kinds[] = {{kTimerCreateRain, kRainInterval, &GameScene::setMyTimerCreateRain},
                 {kTimerCreateSnow, kSnowInterval, &GameScene::setMyTimerCreateSnow},
                 {kTimerCreateMeteor, kMeteorInterval, &GameScene::setMyTimerCreateMeteor}};
    currentWeather = kind;
    for (int k = 0; k < static_cast<int>(std::size(kinds)); ++k) {
        if (k != kind) {
            unschedule(kinds[k].key);
            continue;
        }
        // Copied out because the lambda outlives this call, while the table is a local.
        auto timer = kinds[k].timer;
        schedule([this, timer](float dt) { (this->*timer)(dt); }, kinds[k].interval, kinds[k].key);
    }
}

void GameScene::resumeWeather() {
    // A negative kind means there is no weather to bring back.
    if (currentWeather >= 0) startWeather(currentWeather);
}

void GameScene::createRain() {
    createWeatherWave(WeatherKind::Rain, this, rainList);
}

void GameScene::createSnow() {
    createWeatherWave(WeatherKind::Snow, this, snowList);
}

void GameScene::createMeteor() {
    createWeatherWave(WeatherKind::Meteor, this, meteorList);
}

// The unused time argument gives the three timers one signature, so a single member pointer type
// fits them in the table.
void GameScene::setMyTimerCreateRain(float) {
    createRain();
}

void GameScene::setMyTimerCreateSnow(float) {
    createSnow();
}

void GameScene::setMyTimerCreateMeteor(float) {
    createMeteor();
}

// Works on the list rather than the timer, so drops already made keep moving after the weather has
// changed.
void GameScene::rainMove() {
    moveWeatherDrops(WeatherKind::Rain, rainList, kRunWeather);
}

void GameScene::snowMove() {
    moveWeatherDrops(WeatherKind::Snow, snowList, kRunWeather);
}

void GameScene::meteorMove() {
    moveWeatherDrops(WeatherKind::Meteor, meteorList, kRunWeather);
}
