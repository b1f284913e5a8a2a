#pragma once
#include <memory>
#include <string>

namespace engine {

/// What the engine needs from a sound output. Paths are full file paths, already resolved. One music
/// track at a time; effects mix over it and are addressed by the id play returns (0 = nothing plays).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Short name for logs and tests ("sdl", "null").
    virtual const char* name() const = 0;

    /// Decodes a music file ahead of time; false when it cannot be read.
    virtual bool preloadMusic(const std::string& path) = 0;
    /// Starts a music track from the beginning (forever when looping); false when it cannot be played.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    /// Holds the music where it is.
    virtual void pauseMusic() = 0;
    /// Continues the held music from where it was paused.
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    /// True while music plays and is not paused.
    virtual bool isMusicPlaying() const = 0;

    /// Plays an effect; pitch 1 is unchanged, pan -1 (left) to 1 (right), gain 0 to 1. Returns its id.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    /// Stops the effect if it still plays; an old or unknown id is ignored.
    virtual void stopEffect(unsigned id) = 0;
    /// Decodes an effect into the cache; false when it cannot be read.
    virtual bool preloadEffect(const std::string& path) = 0;
    /// Drops a cached effect (stopping it where it plays).
    virtual void unloadEffect(const std::string& path) = 0;
};

/// The silent device: remembers the music state so the game's logic behaves as with sound.
std::unique_ptr<AudioDevice> createNullAudioDevice();
/// The SDL2_mixer device, or null when there is no audio output.
std::unique_ptr<AudioDevice> createSdlAudioDevice();
/// The SDL2_mixer device when audio output works, else (with one log line) the silent device.
std::unique_ptr<AudioDevice> createAudioDevice();
/// What createAudioDevice() gives, opened on a thread of its own while the caller goes on (decoding, say);
/// the first call that needs the device waits for it. Start it after the platform is initialised.
std::unique_ptr<AudioDevice> createAudioDeviceInBackground();

} // namespace engine
