/*
 * Checks the settings panel: its music and sound switches, the way it locks and releases the
 * title, the help button and the follow button. The panel is opened on a plain scene and left to
 * settle before anything is pressed, and the audio record is emptied at that point. A switch is
 * followed through all its effects: the stored key, the GameData flag, the visible knob and the
 * audio call. No title is present, so the tests see the flags that the panel leaves for one.
 */
#include "screens/GameSettingLayer.h"
#include "support/CallLogs.h"

#include "ScreenFixture.h"
#include "core/StoredKeys.h"
#include "engine/services/UserDefault.h"
#include "platform/PlatformLinks.h"
#include "play/GameScene.h"

using namespace engine;

namespace {

class GameSettingLayerTest : public ScreenTest {
protected:
    /// The panel on a plain scene, slid in and settled.
    GameSettingLayer* openPanel() {
        // A scene that is already running is reused, so a test may open several panels in turn.
        if (!director()->getRunningScene()) director()->runWithScene(Scene::create());
        auto layer = GameSettingLayer::create();
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        director()->getRunningScene()->addChild(layer);
        // Lets the slide-in finish, since the presses need the buttons at their final place. The
        // audio calls made until then are dropped, so later counts start at zero.
        seconds(1.0f);
        testsupport::clearAudioCalls();
        return layer.get();
    }
    static UserDefault* store() { return UserDefault::getInstance(); }
};

TEST_F(GameSettingLayerTest, SwitchesPersistTakeEffectAndShowOneKnob) {
    // Each row gives the state before the press, then the stored value, the number of clicks heard
    // and the music call expected after it. A tag names the state that is showing, so pressing
    // kTagMusicOn switches the music off.
    const struct {
        int tag;
        bool musicBefore, soundBefore;
        const char* key;
        bool stored;
        int clicks;
        const char* musicOp;
    } cases[] = {{GameSettingLayer::kTagMusicOn, true, true, kKeyPlayBackground, false, 1, "stopMusic"},
                 {GameSettingLayer::kTagMusicOff, false, true, kKeyPlayBackground, true, 1, "playMusic"},
                 {GameSettingLayer::kTagSoundOn, true, true, kKeyPlaySounds, false, 0, nullptr},
                 {GameSettingLayer::kTagSoundOff, true, false, kKeyPlaySounds, true, 1, nullptr}};
    for (const auto& c : cases) {
        GameData* data = GameData::getInstance();
        data->musicOn = c.musicBefore;
        data->soundOn = c.soundBefore;
        // Stores the opposite of the expected value first, so the check below passes only if the
        // press really writes the key.
        store()->setBoolForKey(c.key, !c.stored);
        GameSettingLayer* panel = openPanel();
        ASSERT_TRUE(panel);
        // Exactly one knob of each pair may show: the on knob equals the flag and the off knob
        // differs from it.
        EXPECT_EQ(panel->musicOnKnob->isVisible(), c.musicBefore) << c.tag;
        EXPECT_NE(panel->musicOffKnob->isVisible(), c.musicBefore) << c.tag;
        EXPECT_EQ(panel->soundOnKnob->isVisible(), c.soundBefore) << c.tag;
        EXPECT_NE(panel->soundOffKnob->isVisible(), c.soundBefore) << c.tag;

        press(c.tag);
        // The default is the wrong value on purpose, so a missing key fails as well.
        EXPECT_EQ(store()->getBoolForKey(c.key, !c.stored), c.stored) << c.tag;
        // The click follows the sound flag after the change: switching sound off gives 0 clicks
        // and switching it on gives 1.
        EXPECT_EQ(effectCount("hit.wav"), c.clicks) << c.tag;
        // Only the switch that was pressed changes; the other keeps its earlier value. The keys
        // are compared by address, so the table has to use the constants themselves.
        const bool musicNow = c.key == kKeyPlayBackground ? c.stored : c.musicBefore;
        const bool soundNow = c.key == kKeyPlaySounds ? c.stored : c.soundBefore;
        EXPECT_EQ(data->musicOn, musicNow) << c.tag;
        EXPECT_EQ(data->soundOn, soundNow) << c.tag;
        EXPECT_EQ(panel->musicOnKnob->isVisible(), musicNow) << c.tag;
        EXPECT_NE(panel->musicOffKnob->isVisible(), musicNow) << c.tag;
        EXPECT_EQ(panel->soundOnKnob->isVisible(), soundNow) << c.tag;
        EXPECT_NE(panel->soundOffKnob->isVisible(), soundNow) << c.tag;
        if (c.musicOp) {
            EXPECT_EQ(audioCount(c.musicOp), 1) << c.tag;
        }
        if (c.tag == GameSettingLayer::kTagMusicOff) {
            EXPECT_EQ(audioCount("playMusic", "menu.mp3"), 1);
        }
        // Removes this panel before the next row, so that the next press can only find the new
        // one.
        director()->getRunningScene()->removeAllChildren();
    }
}

TEST_F(GameSettingLayerTest, MusicOffAndOnAgainRestartsTheMenuTrack) {
    GameSettingLayer* panel = openPanel();
    ASSERT_TRUE(panel);
    press(GameSettingLayer::kTagMusicOn);
    press(GameSettingLayer::kTagMusicOff);
    const auto& calls = testsupport::audioCalls();
    // Clicks are left out and the rest kept in order, so an extra music call would fail too. The
    // stop names no file, hence the trailing space in its entry.
    std::vector<std::string> music;
    for (const auto& call : calls)
        if (call.op != "playEffect") music.push_back(call.op + " " + call.file);
    EXPECT_EQ(music, (std::vector<std::string>{"stopMusic ", "playMusic menu.mp3"}));
}

TEST_F(GameSettingLayerTest, ThePanelLocksTheTitleUntilItCloses) {
    GameData::getInstance()->menuLocked = 0;
    GameSettingLayer* panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 1);
    int titleKeys = 0;
    auto behind = EventListenerKeyboard::create();
    behind->onKeyReleased = [&](KeyCode, Event*) { ++titleKeys; };
    // Bound to the scene that holds the panel, this listener stands for the title's own and counts
    // each key that the panel lets through.
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(behind,
                                                                            director()->getRunningScene());

    // The key already closes the panel, so the two presses after it must change nothing: one click
    // in all, and the music stays on.
    director()->getEventDispatcher().keyReleased(KeyCode::Back);
    press(GameSettingLayer::kTagBack);
    press(GameSettingLayer::kTagMusicOn);
    EXPECT_EQ(titleKeys, 0) << "the panel keeps the key from the title";
    EXPECT_EQ(effectCount("hit.wav"), 1) << "the panel closes once and ignores buttons while it leaves";
    EXPECT_TRUE(GameData::getInstance()->musicOn);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 0);
    // The panel only raises this flag. The title is what clears it, once it has moved its parts
    // back in.
    EXPECT_TRUE(GameData::getInstance()->titleMoveInPending);
    seconds(0.3f);
    EXPECT_TRUE(panel->getParent()) << "still sliding out";
    seconds(0.3f);
    // The panel has removed itself by now, about 0.6 s after closing, so the raw pointer must not
    // be used from here on.
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(GameSettingLayerTest, HelpReplaysTheTutorialAndReturnsToTheTitle) {
    ASSERT_TRUE(openPanel());
    press(GameSettingLayer::kTagHelp);
    EXPECT_EQ(effectCount("hit.wav"), 1);
    EXPECT_TRUE(GameData::getInstance()->guideMode);
    EXPECT_EQ(GameData::getInstance()->guideExitTarget, 1);
    // The scene change is visible only after a step; the wait below then covers the fade.
    engine.step();
    EXPECT_TRUE(director()->isInTransition());
    seconds(1.1f);
    EXPECT_TRUE(runningLayer<GameScene>());
}

TEST_F(GameSettingLayerTest, FollowOpensTheMakersPageForTheLanguage) {
    // French stands for the languages other than Chinese, which get the same page as English.
    const std::pair<const char*, bool> cases[] = {{"en", false}, {"zh", true}, {"fr", false}};
    for (const auto& [lang, chinese] : cases) {
        // Set before the panel opens, so that creation and press see the same language.
        director()->setLanguageCode(lang);
        ASSERT_TRUE(openPanel());
        testsupport::takePlatformRequests();
        press(GameSettingLayer::kTagFollow);
        EXPECT_EQ(effectCount("hit.wav"), 1);
        const auto requests = testsupport::takePlatformRequests();
        ASSERT_EQ(requests.size(), 1u) << lang;
        EXPECT_EQ(requests[0], (QPlatform::Request{"openUrl", {PlatformLinks::socialPage(chinese)}})) << lang;
        director()->getRunningScene()->removeAllChildren();
    }
}

} // namespace
