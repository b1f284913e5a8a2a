/*
 * Checks that playSounds makes no audio call while soundOn is false, whereas playBackGroundMusic
 * with musicOn false still makes one, a pause in place of a start.
 */
#include "core/Sounds.h"
#include "core/GameData.h"
#include "engine/services/AudioEngine.h"
#include "support/CallLogs.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

class SoundsTest : public testsupport::EngineTest {
protected:
    void SetUp() override { GameData::getInstance()->resetToDefaults(); }
    const std::vector<AudioCall>& calls() { return testsupport::audioCalls(); }
};

TEST_F(SoundsTest, EffectsHonourTheSoundSwitch) {
    GameData::getInstance()->soundOn = false;
    playSounds("move.mp3");
    EXPECT_TRUE(calls().empty());

    GameData::getInstance()->soundOn = true;
    playSounds("move.mp3");
    // Stops the test on a wrong count, because calls()[0] must not be read from an empty log.
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].op, "playEffect");
    EXPECT_EQ(calls()[0].file, "move.mp3");
    EXPECT_FALSE(calls()[0].loop);
    EXPECT_EQ(calls()[0].pitch, 1.0f);
    EXPECT_EQ(calls()[0].pan, 0.0f);
    EXPECT_EQ(calls()[0].gain, 1.0f);
}

TEST_F(SoundsTest, MusicLoopsWhenOnAndPausesWhenOff) {
    playBackGroundMusic("bgSound.mp3");
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].op, "playMusic");
    EXPECT_TRUE(calls()[0].loop);

    // Without this the playMusic call from above would still be at index 0 and the count below
    // would be 2.
    testsupport::clearAudioCalls();
    GameData::getInstance()->musicOn = false;
    playBackGroundMusic("other.mp3");
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].op, "pauseMusic");
}

} // namespace
