/*
 * Checks that soundFileProblem returns an empty string for whole sounds and a message for
 * truncated ones, and that AudioEngine reports such a file when asked to play it. The first test
 * works on bytes in memory taken from the shipped assets; the second writes a shortened copy into
 * the engine's writable directory and reads the log.
 */
#include "engine/services/SoundFileCheck.h"
#include "engine/services/AudioEngine.h"
#include "support/HeadlessEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SoundFileCheck, EveryShippedSoundIsWholeAndEveryCutIsSeen) {
    int sounds = 0;
    for (const auto& e : fs::directory_iterator(fs::path(BRUMBLET_ASSET_DIR) / "sound")) {
        const std::string bytes = bytesOf(e.path());
        // Entries that yield no bytes are skipped and not counted.
        if (bytes.empty()) continue;
        ++sounds;
        EXPECT_EQ(soundFileProblem(bytes), "") << e.path();
        // Cut at the start, in the middle and one byte short of the end.
        for (size_t keep : {size_t(5), size_t(40), bytes.size() / 2, bytes.size() - 1})
            EXPECT_NE(soundFileProblem(bytes.substr(0, keep)), "") << e.path() << " cut to " << keep;
    }
    // Without this minimum the test would pass on an empty sound folder, having checked nothing.
    EXPECT_GT(sounds, 10);
    EXPECT_EQ(soundFileProblem("OggS and more"), "") << "formats it does not know are not judged";
}

TEST(SoundFileCheck, AudioEngineNamesACutOffFileOnce) {
    testsupport::HeadlessEngine engine;
    const std::string whole = bytesOf(fs::path(BRUMBLET_ASSET_DIR) / "sound" / "Achievement.mp3");
    const std::string cut = engine.writableDir() + "cut.mp3";
    // Two thirds of the file leaves its beginning intact, so only the missing end can give it
    // away.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
    testing::internal::CaptureStderr();
    AudioEngine::getInstance()->playEffect(cut);
    AudioEngine::getInstance()->playEffect(cut);
    // A whole file played in the same capture must leave no trace in the log.
    AudioEngine::getInstance()->playEffect("Achievement.mp3");
    const std::string log = testing::internal::GetCapturedStderr();
    const size_t first = log.find("cut.mp3");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("cut.mp3", first + 1), std::string::npos) << "named once: " << log;
    EXPECT_EQ(log.find("Achievement"), std::string::npos) << log;
}

} // namespace
