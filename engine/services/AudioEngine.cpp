#include "engine/services/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SoundFileCheck.h"

namespace engine {

namespace {
AudioEngine* gInstance = nullptr;
AudioEngine::CallObserver gObserver;
} // namespace

void AudioEngine::setCallObserver(CallObserver observer) {
    gObserver = std::move(observer);
}

AudioEngine* AudioEngine::getInstance() {
    if (!gInstance) gInstance = new AudioEngine();
    return gInstance;
}

void AudioEngine::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

AudioEngine::AudioEngine() : device_(createNullAudioDevice()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : createNullAudioDevice();
}

std::string AudioEngine::resolve(const std::string& file) const {
    const FileUtils* files = FileUtils::getInstance();
    if (files->getLookupGeneration() != foundGeneration_) {
        found_.clear();
        foundGeneration_ = files->getLookupGeneration();
    }
    if (auto it = found_.find(file); it != found_.end()) return it->second;
    std::string full = files->fullPathForFilename(file);
    // Only what was found is kept: a file still missing is looked for again next time.
    if (!full.empty()) found_.emplace(file, full);
    // Effects repeat every few frames; one line per missing file is enough to find it. The set lives with
    // the instance so that a fresh engine (a new test) reports again.
    if (full.empty() && reportedMissing_.insert(file).second)
        log("audio: sound file \"" + file + "\" not found");
    // A damaged file still plays as far as it decodes, but it is named once so it can be replaced.
    if (!full.empty() && checked_.insert(full).second) {
        const std::optional<std::string> bytes = FileUtils::getInstance()->getContents(full);
        const std::string problem = bytes ? soundFileProblem(*bytes) : "unreadable";
        if (!problem.empty()) log("audio: sound file \"" + file + "\" is damaged: " + problem);
    }
    return full;
}

void AudioEngine::record(const char* op, const std::string& file, bool loop, float pitch, float pan,
                         float gain, unsigned id) {
    if (gObserver) gObserver(AudioCall{op, file, loop, pitch, pan, gain, id});
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("preloadMusic", file);
    std::string full = resolve(file);
    if (!full.empty()) device_->preloadMusic(full);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playMusic", file, loop);
    std::string full = resolve(file);
    // The game asked for a change of track: the old one must not go on as if nothing happened.
    if (full.empty() || !device_->playMusic(full, loop)) device_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseMusic");
    device_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeMusic");
    device_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    record("stopMusic");
    device_->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return device_->isMusicPlaying();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string full = resolve(file);
    unsigned id = full.empty() ? 0 : device_->playEffect(full, loop, pitch, pan, gain);
    record("playEffect", file, loop, pitch, pan, gain, id);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    record("stopEffect", {}, false, 1, 0, 1, id);
    device_->stopEffect(id);
}

void AudioEngine::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
    std::string full = resolve(file);
    if (!full.empty()) device_->preloadEffect(full);
}

} // namespace engine
