/*
 * Checks what the overlay at the end of a run does on creation (stored best score, record marks,
 * score report, interstitial request) and what its buttons and the back key do. A test sets
 * GameData, UserDefault or QPlatform first and creates the overlay afterwards, since creation
 * already acts on those values. Results are then read from the node tree by tag, from the shared
 * GameData, and from the recorded audio and platform calls. Those recordings also hold what
 * creation caused, so tests that measure a button empty them just before the press.
 */
#include "screens/GameOver.h"
#include "support/CallLogs.h"

#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/UserDefault.h"
#include "game/screens/ScreenFixture.h"
#include "platform/PlatformLinks.h"
#include "play/GameScene.h"
#include "screens/GameStartUI.h"
#include "screens/TimeLimitTips.h"

using namespace engine;

namespace {

GameData* data() {
    return GameData::getInstance();
}
UserDefault* store() {
    return UserDefault::getInstance();
}

// Matches the operation name alone and ignores the arguments. Tests that care about the arguments
// compare whole Request values instead.
int requestCount(const std::vector<QPlatform::Request>& requests, const std::string& operation) {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const QPlatform::Request& r) {
        return r.operation == operation;
    }));
}

} // namespace

class GameOverTest : public ScreenTest {
protected:
    /// The overlay on a scene of its own, as the end of a run leaves it.
    GameOver* showOverlay() {
        auto scene = Scene::create();
        auto overlay = GameOver::create();
        // A fatal ASSERT needs a function that returns void, so this helper reports the failure
        // and returns null. Callers must therefore check the result with ASSERT_TRUE before they
        // use it.
        EXPECT_TRUE(overlay);
        if (!overlay) return nullptr;
        scene->addChild(overlay);
        show(scene);
        // The returned pointer owns nothing. The scene holds the overlay as its child, so the
        // pointer is good only as long as that scene lives.
        return overlay.get();
    }

    /// The texts on the board, in child order.
    static std::vector<std::string> boardTexts(GameOver* overlay) {
        // Children that are not labels are skipped, so an index here counts texts, not nodes. The
        // best-score test relies on this order to find a number right after its caption.
        std::vector<std::string> out;
        for (const auto& c : overlay->getChildByTag(GameOver::kTagBoard)->getChildren())
            if (auto* label = dynamic_cast<Label*>(c.get())) out.push_back(label->getString());
        return out;
    }

    // Looks only at the direct children of the running scene. A layer nested deeper is not found.
    template <class T> static bool runningHas() {
        Scene* s = director()->getRunningScene();
        for (const auto& c : s->getChildren())
            if (dynamic_cast<T*>(c.get())) return true;
        return false;
    }
};

// One finished run: the best stored before it, its own score, whether sound is on, and whether it
// must count as a record.
struct BestCase {
    const char* name;
    int best, last;
    bool sound;
    bool record;
};

class GameOverBestTest : public GameOverTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(GameOverBestTest, OnlyAHigherScoreIsANewBestAndIsCelebrated) {
    const BestCase c = GetParam();
    store()->setIntegerForKey(kKeyTopScore, c.best);
    data()->lastScore = c.last;
    data()->soundOn = c.sound;
    GameOver* overlay = showOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(data()->newRecord, c.record ? 1 : 0);
    // For a stored 10 and a run of 11 this gives 11; for 12 and 11 the old 12 stays.
    const int best = std::max(c.best, c.last);
    EXPECT_EQ(store()->getIntegerForKey(kKeyTopScore, 0), best);
    // The badge must exist exactly when the case is a record, so a tie has to leave it out as
    // well.
    EXPECT_EQ(overlay->getChildByTag(GameOver::kTagBoard)->getChildByTag(GameOver::kTagBadge) != nullptr,
              c.record);
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(overlay->getChildByTag(GameOver::kTagRecordEffect)) != nullptr,
              c.record);

    const std::vector<std::string> texts = boardTexts(overlay);
    const std::string& scoreCaption = StringMgr::getInstance()->getValue("Score");
    const auto scoreAt = std::find(texts.begin(), texts.end(), scoreCaption);
    ASSERT_NE(scoreAt, texts.end());
    // The number label follows its caption directly in child order. The ASSERT above keeps the
    // step past the found caption from starting at the end.
    EXPECT_EQ(*(scoreAt + 1), std::to_string(c.last));
    EXPECT_EQ(texts.back(), std::to_string(best)) << "the best row reads the stored best";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), StringMgr::getInstance()->getValue("NewRecord")),
              c.record ? 1 : 0);

    // The whole list is compared, so creation may send nothing besides this one report. It carries
    // the best, not the last score: the "lower" case reports 12 although the run scored 11.
    const std::vector<QPlatform::Request> expected{
        {"reportScore", {std::to_string(best), "Leaderboard_HighScore"}}};
    EXPECT_EQ(testsupport::takePlatformRequests(), expected);

    // The celebration sound is delayed: still silent after 0.2 s, played by 0.3 s. With sound off
    // the count stays 0 even for a record.
    seconds(0.2f);
    EXPECT_EQ(effectCount("newHighScore.mp3"), 0);
    seconds(0.1f);
    EXPECT_EQ(effectCount("newHighScore.mp3"), c.record && c.sound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOverBestTest,
                         ::testing::Values(BestCase{"higher", 10, 11, true, true},
                                           BestCase{"tie", 11, 11, true, false},
                                           BestCase{"lower", 12, 11, true, false},
                                           BestCase{"higherSoundOff", 10, 11, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The number of application starts in the store, and whether each game over in a row asks for an
// interstitial.
struct AdCase {
    const char* name;
    int openCount;
    std::vector<bool> adShown; ///< for consecutive game overs
};

class GameOverAdTest : public GameOverTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(GameOverAdTest, InterstitialsComeFirstThenEveryFourthAfterTheSecondStart) {
    store()->setIntegerForKey(kKeyOpenGameCount, GetParam().openCount);
    std::vector<bool> shown;
    for (size_t i = 0; i < GetParam().adShown.size(); ++i) {
        // Drops the requests of the previous round, so that the count below belongs to one game
        // over only.
        testsupport::takePlatformRequests();
        ASSERT_TRUE(GameOver::create());
        shown.push_back(requestCount(testsupport::takePlatformRequests(), "showGDTInterstitial") == 1);
    }
    EXPECT_EQ(shown, GetParam().adShown);
    // Up to the second start the counter does not advance at all.
    if (GetParam().openCount <= 2) {
        EXPECT_EQ(data()->interstitialCounter, 0);
    }
}

// From the third start on, game overs 1, 5 and 9 show an interstitial and the three between them
// do not. On the second start none of the five does.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverAdTest,
    ::testing::Values(AdCase{"thirdStart", 3, {true, false, false, false, true, false, false, false, true}},
                      AdCase{"secondStart", 2, {false, false, false, false, false}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameOverTest, PlayAgainStartsANewRunWithTwoDifferentColoursOnce) {
    data()->score = 55;
    GameOver* overlay = showOverlay();
    ASSERT_TRUE(overlay);
    // 4 % 5 + 3 gives 7 for the first colour, 6 % 7 + 1 gives 7 again for the second, which becomes 6.
    setRandomSource([values = std::vector<uint32_t>{4, 6}, i = size_t{0}]() mutable {
        // Draws beyond the list give 0. A second draw of the pair would make the first colour 0 %
        // 5 + 3 = 3, so the 7 expected below also shows that the colours were drawn once.
        return i < values.size() ? values[i++] : uint32_t{0};
    });
    press(GameOver::kTagAgain);
    press(GameOver::kTagAgain);
    press(GameOver::kTagHome);
    EXPECT_EQ(data()->roleColorA, 7);
    EXPECT_EQ(data()->roleColorB, 6);
    EXPECT_EQ(data()->score, 0);
    EXPECT_EQ(effectCount("hit.wav"), 1) << "a second press during the fade does nothing";
    seconds(1.2f);
    EXPECT_TRUE(runningHas<GameScene>());
}

TEST_F(GameOverTest, HomeAndTheBackKeyReturnToTheTitle) {
    for (const bool backKey : {false, true}) {
        data()->score = 20;
        data()->menuLocked = backKey ? 1 : 0; // the back key does not look at the lock
        ASSERT_TRUE(showOverlay());
        if (backKey)
            director()->getEventDispatcher().keyReleased(KeyCode::Back);
        else
            press(GameOver::kTagHome);
        EXPECT_EQ(data()->score, 0);
        seconds(0.7f);
        EXPECT_TRUE(runningHas<GameStartUI>()) << (backKey ? "back key" : "home button");
    }
}

// Each pass raises one obstacle and clears the other: first the lock without the reminder, then
// the reminder without the lock. Either must be enough to stop the buttons.
TEST_F(GameOverTest, ButtonsDoNothingWhileLockedOrUnderThePlayTimeReminder) {
    for (const bool reminder : {false, true}) {
        QPlatform::getInstance()->timeLimitReached = reminder;
        data()->menuLocked = reminder ? 0 : 1;
        GameOver* overlay = showOverlay();
        ASSERT_TRUE(overlay);
        EXPECT_EQ(dynamic_cast<TimeLimitTips*>(overlay->getChildByTag(TimeLimitTips::kTag)) != nullptr,
                  reminder);
        // Cleared only after the overlay is up, because its creation already sends a score report.
        testsupport::clearAudioCalls();
        testsupport::takePlatformRequests();
        // The callback is called directly instead of tapping, so its own check is tested and not
        // whether a touch reaches the item.
        for (int tag : {GameOver::kTagAgain, GameOver::kTagShare, GameOver::kTagHome})
            overlay->menuCallBack(findItem(overlay, tag));
        // As long as the wait that brings up the play scene after Play Again, so a wrongly started
        // change would show here.
        seconds(1.2f);
        EXPECT_EQ(effectCount("hit.wav"), 0);
        EXPECT_EQ(requestCount(testsupport::takePlatformRequests(), "share"), 0);
        EXPECT_EQ(runningLayer<GameOver>(), overlay);
    }
}

TEST_F(GameOverTest, ShareSendsTheScoreInTheTextAndStaysUsable) {
    data()->lastScore = 1234;
    ASSERT_TRUE(showOverlay());
    testsupport::takePlatformRequests();
    press(GameOver::kTagShare);
    press(GameOver::kTagShare);
    const auto requests = testsupport::takePlatformRequests();
    ASSERT_EQ(requestCount(requests, "share"), 2);
    std::string text = StringMgr::getInstance()->getValue("shareEndwenzi");
    ASSERT_NE(text.find("%d"), std::string::npos);
    // Replaces the two characters of the placeholder with the score, which builds the expected
    // text without calling shareMessage.
    text.replace(text.find("%d"), 2, "1234");
    const std::vector<std::string> args{"vize", "vize", text + PlatformLinks::storePage(false),
                                        QPlatform::kSharePicture};
    EXPECT_EQ(requests.back().args, args);
    // A negative score must fill the placeholder too: no percent sign is left and the minus sign
    // is kept.
    EXPECT_EQ(GameOver::shareMessage(-7).find("%"), std::string::npos);
    EXPECT_NE(GameOver::shareMessage(-7).find("-7"), std::string::npos);
}
