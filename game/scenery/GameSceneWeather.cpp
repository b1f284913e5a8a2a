// The weather of a run: rain in scene 3, snow in scene 4, falling stars from scene 5 on. The scene
// builders start and stop the timers; the frame step moves the drops while the run moves.
#include "play/GameScene.h"
#include "scenery/Weather.h"

void GameScene::createRain() {
    createWeatherWave(WeatherKind::Rain, this, rainList);
}

void GameScene::createSnow() {
    createWeatherWave(WeatherKind::Snow, this, snowList);
}

void GameScene::createMeteor() {
    createWeatherWave(WeatherKind::Meteor, this, meteorList);
}

void GameScene::setMyTimerCreateRain(float) {
    createRain();
}

void GameScene::setMyTimerCreateSnow(float) {
    createSnow();
}

void GameScene::setMyTimerCreateMeteor(float) {
    createMeteor();
}

void GameScene::rainMove() {
    moveWeatherDrops(WeatherKind::Rain, rainList, kRunWeather);
}

void GameScene::snowMove() {
    moveWeatherDrops(WeatherKind::Snow, snowList, kRunWeather);
}

void GameScene::meteorMove() {
    moveWeatherDrops(WeatherKind::Meteor, meteorList, kRunWeather);
}
