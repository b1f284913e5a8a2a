/*
 * Stands in for sound output with a three-state music machine and an effect counter; paths are
 * never opened, so loading and playing always succeed. Music has no length here: even a track that
 * does not loop counts as playing until it is paused or stopped.
 */
#include "engine/backend/AudioDevice.h"

namespace engine {

namespace {

// Silence that still answers like a real device, so headless runs take the same paths as windowed ones.
class NullAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    bool preloadMusic(const std::string&) override { return true; }
    bool playMusic(const std::string&, bool) override {
        state_ = State::Playing;
        return true;
    }
    void pauseMusic() override {
        // Only playing music can be held, so stop, pause, resume leaves it stopped.
        if (state_ == State::Playing) state_ = State::Paused;
    }
    void resumeMusic() override {
        if (state_ == State::Paused) state_ = State::Playing;
    }
    void stopMusic() override { state_ = State::Stopped; }
    bool isMusicPlaying() const override { return state_ == State::Playing; }
    // Counts before returning, so the first id is 1 and 0 keeps its meaning of nothing playing.
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++lastId_; }
    void stopEffect(unsigned) override {}
    bool preloadEffect(const std::string&) override { return true; }
    void unloadEffect(const std::string&) override {}

private:
    enum class State { Stopped, Playing, Paused };
    State state_ = State::Stopped;
    unsigned lastId_ = 0;
};

} // namespace

std::unique_ptr<AudioDevice> createNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

} // namespace engine
