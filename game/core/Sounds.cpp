/*
 * Both calls read the shared sound and music switches afresh, so a changed switch takes effect at
 * the next call, not before.
 */
#include "core/Sounds.h"

#include "core/GameData.h"
#include "engine/services/AudioEngine.h"

void playSounds(const std::string& file) {
    if (!GameData::getInstance()->soundOn) return;
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void playBackGroundMusic(const std::string& file) {
    auto* audio = engine::AudioEngine::getInstance();
    if (GameData::getInstance()->musicOn)
        audio->playBackgroundMusic(file, true);
    else
        audio->pauseBackgroundMusic();
}
