/*
 * Tests the audio engine against real files in a temporary directory, first with the silent device
 * and then with devices made by the SDL backend. The fixture writes a playable tone and a file
 * that is not sound, points the search paths at them and starts each test with a reset engine and
 * a running call log. Calls go through AudioEngine to its current device, while the log shows what
 * was asked for, even when nothing could be played. An effect id of 0 means that nothing plays.
 * Some tests capture stderr, because failures are reported there.
 */
#include "engine/services/AudioEngine.h"
#include "engine/backend/AudioDevice.h"
#include "engine/services/FileUtils.h"
#include "support/CallLogs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A real sound: 0.3 s of a 440 Hz tone, 16-bit mono PCM, in a canonical RIFF/WAVE file.
void writeToneWav(const fs::path& path) {
    const uint32_t rate = 22050;
    // Multiplying first keeps the integer arithmetic exact: 22050 * 3 / 10 is 6615 samples, or
    // 13230 bytes.
    const uint32_t samples = rate * 3 / 10;
    std::string pcm;
    for (uint32_t i = 0; i < samples; ++i) {
        auto s = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 440 * i / rate)));
        // Low byte first, as WAVE requires, whatever the byte order of the machine.
        pcm.push_back(static_cast<char>(s & 0xff));
        pcm.push_back(static_cast<char>((s >> 8) & 0xff));
    }
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out.put(static_cast<char>((v >> (8 * b)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out << "RIFF";
    // This size counts what follows the field itself: 36 more header bytes and the data, here 36 +
    // 13230 = 13266.
    u32(36 + static_cast<uint32_t>(pcm.size()));
    out << "WAVEfmt ";
    // The length of the format block, which is the six fields written next.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame and bits per sample, all following from one
    // channel of 16 bits.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(static_cast<uint32_t>(pcm.size()));
    out << pcm;
}

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; string literals
    // do. The old value is copied before setenv, which may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, which is not the same as leaving it
        // empty.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class AudioEngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("brumblet-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeToneWav(dir_ / "tone.wav");
        // Named like a sound but without a RIFF header, for the tests of files that are found but
        // do not decode.
        std::ofstream(dir_ / "noise.wav") << "this is no sound at all";
        // The search paths belong to a shared instance, so they are saved here and put back in
        // TearDown for other tests.
        saved_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir_.string()});
        AudioEngine::resetInstance();
        testsupport::startCallLogs();
    }
    void TearDown() override {
        testsupport::stopCallLogs();
        // The engine is reset before the directory is deleted, so its device is not left working
        // with removed files.
        AudioEngine::resetInstance();
        FileUtils::getInstance()->setSearchPaths(saved_);
        fs::remove_all(dir_);
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    fs::path dir_;
    std::vector<std::string> saved_;
};

} // namespace

TEST_F(AudioEngineTest, RecordsEveryCallInOrder) {
    audio()->preloadEffect("tone.wav");
    // Each argument differs from the others and from its default, so a swapped or dropped one
    // shows in the log.
    unsigned id = audio()->playEffect("tone.wav", true, 1.5f, -0.25f, 0.5f);
    audio()->stopEffect(id);
    audio()->preloadBackgroundMusic("tone.wav");
    audio()->playBackgroundMusic("tone.wav", true);
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    audio()->stopBackgroundMusic();
    EXPECT_NE(id, 0u);

    struct Expected {
        const char* op;
        const char* file;
        bool loop;
        float pitch, pan, gain;
        unsigned id;
    };
    // Fields that a call does not use hold the defaults: no loop, pitch 1, pan 0, gain 1 and id 0.
    // Only the effect calls that play or stop carry the id.
    const Expected expected[] = {
        {"preloadEffect", "tone.wav", false, 1, 0, 1, 0},
        {"playEffect", "tone.wav", true, 1.5f, -0.25f, 0.5f, id},
        {"stopEffect", "", false, 1, 0, 1, id},
        {"preloadMusic", "tone.wav", false, 1, 0, 1, 0},
        {"playMusic", "tone.wav", true, 1, 0, 1, 0},
        {"pauseMusic", "", false, 1, 0, 1, 0},
        {"resumeMusic", "", false, 1, 0, 1, 0},
        {"stopMusic", "", false, 1, 0, 1, 0},
    };
    const auto& calls = testsupport::audioCalls();
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i].op) << i;
        EXPECT_EQ(calls[i].file, expected[i].file) << i;
        EXPECT_EQ(calls[i].loop, expected[i].loop) << i;
        EXPECT_FLOAT_EQ(calls[i].pitch, expected[i].pitch) << i;
        EXPECT_FLOAT_EQ(calls[i].pan, expected[i].pan) << i;
        EXPECT_FLOAT_EQ(calls[i].gain, expected[i].gain) << i;
        EXPECT_EQ(calls[i].id, expected[i].id) << i;
    }
    testsupport::clearAudioCalls();
    EXPECT_TRUE(testsupport::audioCalls().empty());
}

TEST_F(AudioEngineTest, SilentDeviceFollowsTheMusicState) {
    ASSERT_STREQ(audio()->getDevice()->name(), "null");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Pausing and resuming with no music loaded must not leave the engine believing that something
    // plays.
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()); // nothing was started
    audio()->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The silent device hands out ids as well, nonzero and different for each play, so callers
    // need not know that there is no sound.
    unsigned a = audio()->playEffect("tone.wav");
    unsigned b = audio()->playEffect("tone.wav");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
}

TEST_F(AudioEngineTest, MissingFilesPlayNothingAndAreNamedInTheLog) {
    // Started so that the failed request further down has something to replace: afterwards no
    // music plays, not even this tone.
    audio()->playBackgroundMusic("tone.wav", true);
    testing::internal::CaptureStderr();
    unsigned id = audio()->playEffect("missing-effect.wav");
    audio()->preloadEffect("missing-effect.wav");
    audio()->playBackgroundMusic("missing-music.mp3", true);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_NE(err.find("missing-effect.wav"), std::string::npos) << err;
    EXPECT_NE(err.find("missing-music.mp3"), std::string::npos) << err;
    // The tone, the missing effect played and preloaded, and the missing music: requests are
    // recorded even when their file is not found.
    ASSERT_EQ(testsupport::audioCalls().size(), 4u);
    EXPECT_EQ(testsupport::audioCalls()[1].op, "playEffect");
    EXPECT_EQ(testsupport::audioCalls()[1].id, 0u);
}

// Effects are found once, not at every play; what was found must follow the search paths, and a file
// missing once is looked for again.
TEST_F(AudioEngineTest, AFoundEffectFollowsTheSearchPathsAndAMissingOneIsLookedForAgain) {
    // Lies inside the fixture's directory, so TearDown removes it too.
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty);
    // Keeps the expected complaints about missing files out of the test output; the text itself is
    // not checked here.
    testing::internal::CaptureStderr();
    EXPECT_NE(audio()->playEffect("tone.wav"), 0u);
    FileUtils::getInstance()->setSearchPaths({empty.string()});
    EXPECT_EQ(audio()->playEffect("tone.wav"), 0u) << "no search path holds it any more";
    FileUtils::getInstance()->setSearchPaths({dir_.string()});
    EXPECT_NE(audio()->playEffect("tone.wav"), 0u);
    // The failed lookup must not be remembered: the file appears next with no change of search
    // paths, and the following play must find it.
    EXPECT_EQ(audio()->playEffect("late.wav"), 0u);
    fs::copy_file(dir_ / "tone.wav", dir_ / "late.wav");
    EXPECT_NE(audio()->playEffect("late.wav"), 0u);
    testing::internal::GetCapturedStderr();
}

TEST_F(AudioEngineTest, SdlMixerDecodesAndPlaysRealSounds) {
    // Set before the device is created, since SDL reads the variable when it opens its audio.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<AudioDevice> device = createSdlAudioDevice();
    ASSERT_NE(device, nullptr) << "SDL's dummy audio driver should open without hardware";
    EXPECT_STREQ(device->name(), "sdl");
    // The engine takes over ownership, and the calls below go to this device instead of the silent
    // one.
    audio()->setDevice(std::move(device));

    audio()->preloadEffect("tone.wav");
    unsigned first = audio()->playEffect("tone.wav", false, 1, -1, 0.5f);
    unsigned second = audio()->playEffect("tone.wav", true, 1.3f, 0.7f, 1);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    audio()->stopEffect(second);
    audio()->stopEffect(second); // an id that no longer plays is ignored
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio()->playEffect("noise.wav"), 0u); // a file that does not decode plays nothing
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("noise.wav"), std::string::npos) << err;

    audio()->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    testing::internal::CaptureStderr();
    // The same undecodable file as music: the request must not be reported as playing.
    audio()->playBackgroundMusic("noise.wav", true);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, AnAudioDeviceThatCannotOpenCostsOneLineAndNoLibraryNoise) {
    // The sound library itself fails here, on any machine: it is asked for a device it does not have.
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv name("AUDIODEV", "brumblet-no-such-device");
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the device before the capture is read, so what it prints up to
        // its end is counted as well.
        std::unique_ptr<AudioDevice> device = createAudioDeviceInBackground();
        EXPECT_STREQ(device->name(), "null");
        EXPECT_NE(device->playEffect("tone.wav", false, 1, 0, 1), 0u);
    }
    std::string err = testing::internal::GetCapturedStderr();
    // Counting line ends shows that the sound library added no messages of its own to the one
    // expected line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no audio output"), std::string::npos) << err;
}

TEST_F(AudioEngineTest, NoAudioOutputFallsBackToSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "brumblet-no-such-driver");
    // The SDL factory reports failure with null, while createAudioDevice below logs a line and
    // returns the silent device instead.
    EXPECT_EQ(createSdlAudioDevice(), nullptr);
    testing::internal::CaptureStderr();
    std::unique_ptr<AudioDevice> device = createAudioDevice();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->name(), "null");
    EXPECT_NE(err.find("no audio output"), std::string::npos) << err;
    audio()->setDevice(std::move(device));
    // With the fallback in place, playing an effect still gives a usable id.
    EXPECT_NE(audio()->playEffect("tone.wav"), 0u);
}
