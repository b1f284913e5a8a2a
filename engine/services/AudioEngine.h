#pragma once
#include "engine/backend/AudioDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// One request the game made of the audio engine, as an observer sees it.
struct AudioCall {
    std::string op;   ///< "preloadMusic", "playMusic", "pauseMusic", "resumeMusic", "stopMusic",
                      ///< "playEffect", "stopEffect" or "preloadEffect"
    std::string file; ///< the asset name as the game gave it ("" for calls without one)
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    unsigned id = 0; ///< the effect id returned by playEffect or given to stopEffect
};

/// Background music and sound effects by asset name, resolved through FileUtils. Missing files are
/// logged once and play nothing; a damaged (cut-off) MP3 or WAV file is named once and plays what it holds.
/// Starts with the silent device until the application installs a real one.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    /// Drops the instance (and its device); the next getInstance() starts silent.
    static void resetInstance();
    /// Installs the output device (createAudioDevice() for the windowed game, the null device headless).
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice* getDevice() const { return device_.get(); }

    void preloadBackgroundMusic(const std::string& file);
    /// Starts a music track from its beginning, replacing any other.
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    /// Continues the paused track where it was held.
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    /// Plays an effect and returns its id (0 when nothing plays). Pitch changes are not supported by every
    /// device and may be ignored.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    void stopEffect(unsigned id);
    void preloadEffect(const std::string& file);

    /// Receives every request as it is made; tests and checks install one, the game none.
    using CallObserver = std::function<void(const AudioCall&)>;
    /// Installs the observer (an empty one removes it); it stays through resetInstance().
    static void setCallObserver(CallObserver observer);

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    ~AudioEngine();
    std::string resolve(const std::string& file) const;
    void record(const char* op, const std::string& file = {}, bool loop = false, float pitch = 1,
                float pan = 0, float gain = 1, unsigned id = 0);

    std::unique_ptr<AudioDevice> device_;
    mutable std::set<std::string> reportedMissing_;
    // Full paths whose bytes were checked for damage, so each file is read and judged once.
    mutable std::set<std::string> checked_;
    // Names found so far and where, valid while FileUtils' lookup generation stays the one noted: an
    // effect plays every few frames, and finding it again asks the disk about every search path.
    mutable std::unordered_map<std::string, std::string> found_;
    mutable uint64_t foundGeneration_ = 0;
};

} // namespace engine
