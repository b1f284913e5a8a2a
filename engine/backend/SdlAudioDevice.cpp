#include "engine/backend/AudioDevice.h"
#include "engine/backend/PendingAudioDevice.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
// Enough for every effect the game can overlap; past it the oldest effect gives way.
constexpr int kMaxChannels = 64;

// The sound library reports every device it probes on stderr before SDL gives up; our one line says
// it better. SDL loads the library itself, so its error handler is reached through the same handle.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceSoundLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return;
        using SetHandler = int (*)(AlsaErrorHandler);
        // Kept loaded: the handler must stay valid for as long as SDL may call into the library.
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(quietAlsaError);
    });
}

class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the output; on failure says why, and whether SDL's audio subsystem is still to be closed
    /// (which can take a tenth of a second, so the caller chooses when).
    static std::unique_ptr<SdlAudioDevice> open(std::string& why, bool& subsystemOpen) {
        subsystemOpen = false;
        silenceSoundLibrary();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return nullptr;
        }
        if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
            logOnce(std::string("audio: MP3 decoding is unavailable: ") + Mix_GetError());
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            why = Mix_GetError();
            Mix_Quit();
            subsystemOpen = true;
            return nullptr;
        }
        Mix_AllocateChannels(kInitialChannels);
        return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    }

    ~SdlAudioDevice() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_)
            Mix_FreeChunk(chunk);
        for (auto& [path, music] : music_)
            Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl"; }

    bool preloadMusic(const std::string& path) override { return music(path) != nullptr; }

    bool playMusic(const std::string& path, bool loop) override {
        Mix_Music* m = music(path);
        if (!m) return false;
        // A play count of 1 plays once; -1 repeats until stopped.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
            log("audio: cannot play " + path + ": " + Mix_GetError());
            return false;
        }
        return true;
    }

    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void stopMusic() override { Mix_HaltMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        Mix_Chunk* c = chunk(path);
        if (!c) return 0;
        if (pitch != 1.0f) logOnce("audio: SDL_mixer cannot change pitch; effects play at their own pitch");
        int channel = freeChannel();
        // Volume and panning belong to the channel, not the chunk: a chunk may play on several channels
        // at once with different gains, so they are set on the channel before it starts.
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        float p = std::clamp(pan, -1.0f, 1.0f);
        auto left = static_cast<Uint8>(std::lround(p > 0 ? 255 * (1 - p) : 255));
        auto right = static_cast<Uint8>(std::lround(p < 0 ? 255 * (1 + p) : 255));
        Mix_SetPanning(channel, left, right);
        if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
            logOnce("audio: cannot play " + path + ": " + Mix_GetError());
            return 0;
        }
        if (++lastId_ == 0) ++lastId_;
        channelIds_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)), 0);
        channelIds_[static_cast<size_t>(channel)] = lastId_;
        return lastId_;
    }

    void stopEffect(unsigned id) override {
        if (id == 0) return;
        for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
            if (channelIds_[ch] != id) continue;
            // The channel may already serve a newer effect; the id check above keeps that one playing.
            Mix_HaltChannel(static_cast<int>(ch));
            channelIds_[ch] = 0;
        }
    }

    bool preloadEffect(const std::string& path) override { return chunk(path) != nullptr; }

    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        int channels = Mix_AllocateChannels(-1);
        for (int ch = 0; ch < channels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }

private:
    SdlAudioDevice() = default;

    Mix_Music* music(const std::string& path) {
        auto it = music_.find(path);
        if (it != music_.end()) return it->second;
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            if (undecodable_.insert(path).second)
                log("audio: cannot decode music " + path + ": " + Mix_GetError());
            return nullptr;
        }
        music_.emplace(path, m);
        return m;
    }

    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) {
            if (undecodable_.insert(path).second)
                log("audio: cannot decode effect " + path + ": " + Mix_GetError());
            return nullptr;
        }
        chunks_.emplace(path, c);
        return c;
    }

    int freeChannel() {
        int ch = Mix_GroupAvailable(-1);
        if (ch >= 0) return ch;
        int count = Mix_AllocateChannels(-1);
        if (count < kMaxChannels) {
            Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
            return count;
        }
        return std::max(Mix_GroupOldest(-1), 0);
    }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::vector<unsigned> channelIds_;
    // Paths already reported as undecodable, so a repeating effect logs once per device.
    std::set<std::string> undecodable_;
    unsigned lastId_ = 0;
};

} // namespace

namespace {

// Opens the output and, when that fails, closes what it started before returning.
std::unique_ptr<AudioDevice> openNow(std::string& why) {
    bool subsystemOpen = false;
    auto device = SdlAudioDevice::open(why, subsystemOpen);
    if (subsystemOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

std::unique_ptr<AudioDevice> silentBecause(const std::string& why) {
    log("audio: no audio output (" + why + "); the game runs silent");
    return createNullAudioDevice();
}

} // namespace

std::unique_ptr<AudioDevice> createSdlAudioDevice() {
    std::string why;
    return openNow(why);
}

std::unique_ptr<AudioDevice> createAudioDevice() {
    std::string why;
    if (auto device = openNow(why)) return device;
    return silentBecause(why);
}

std::unique_ptr<AudioDevice> createAudioDeviceInBackground() {
    std::promise<std::unique_ptr<AudioDevice>> promise;
    std::future<std::unique_ptr<AudioDevice>> future = promise.get_future();
    std::thread opener([promise = std::move(promise)]() mutable {
        std::string why;
        bool subsystemOpen = false;
        std::unique_ptr<AudioDevice> device = SdlAudioDevice::open(why, subsystemOpen);
        if (!device) device = silentBecause(why);
        promise.set_value(std::move(device));
        // Closing a subsystem that never opened a device waits for SDL's device watcher; nobody needs
        // to wait for that, so it happens here, after the game has its (silent) device.
        if (subsystemOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL keeps its error text per thread and frees it only for threads it started itself.
        SDL_TLSCleanup();
    });
    return createPendingAudioDevice(std::move(future), std::move(opener));
}

} // namespace engine
