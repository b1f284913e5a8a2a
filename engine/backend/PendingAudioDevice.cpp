/*
 * Lets callers hold an audio device while another thread is still opening it. Each call goes
 * through ready(), which blocks on the future the first time, keeps the device and from then on
 * hands it straight back. If none was delivered, the silent device takes its place. No lock guards
 * this, so calls must not overlap across threads.
 */
#include "engine/backend/PendingAudioDevice.h"

namespace engine {

namespace {

class PendingAudioDevice final : public AudioDevice {
public:
    PendingAudioDevice(std::future<std::unique_ptr<AudioDevice>> device, std::thread worker)
        : pending_(std::move(device)), worker_(std::move(worker)) {}

    ~PendingAudioDevice() override {
        // The worker may still be closing what a failed opening started; let it finish before the
        // device (and then SDL itself) is closed.
        ready();
        if (worker_.joinable()) worker_.join();
        device_.reset();
    }

    const char* name() const override { return ready().name(); }
    bool preloadMusic(const std::string& path) override { return ready().preloadMusic(path); }
    bool playMusic(const std::string& path, bool loop) override { return ready().playMusic(path, loop); }
    void pauseMusic() override { ready().pauseMusic(); }
    void resumeMusic() override { ready().resumeMusic(); }
    void stopMusic() override { ready().stopMusic(); }
    bool isMusicPlaying() const override { return ready().isMusicPlaying(); }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        return ready().playEffect(path, loop, pitch, pan, gain);
    }
    void stopEffect(unsigned id) override { ready().stopEffect(id); }
    bool preloadEffect(const std::string& path) override { return ready().preloadEffect(path); }
    void unloadEffect(const std::string& path) override { ready().unloadEffect(path); }

private:
    AudioDevice& ready() const {
        if (!device_) {
            // get() empties the future and may run only once; the stored device keeps later calls
            // out of this branch. A future without shared state counts as no device.
            device_ = pending_.valid() ? pending_.get() : nullptr;
            if (!device_) device_ = createNullAudioDevice();
        }
        return *device_;
    }

    // Mutable because const queries such as isMusicPlaying() may be the first call and have to
    // collect the device.
    mutable std::future<std::unique_ptr<AudioDevice>> pending_;
    mutable std::unique_ptr<AudioDevice> device_;
    // Must be joined before it is destroyed, since destroying a joinable std::thread terminates
    // the program.
    std::thread worker_;
};

} // namespace

std::unique_ptr<AudioDevice> createPendingAudioDevice(std::future<std::unique_ptr<AudioDevice>> device,
                                                      std::thread worker) {
    return std::make_unique<PendingAudioDevice>(std::move(device), std::move(worker));
}

} // namespace engine
