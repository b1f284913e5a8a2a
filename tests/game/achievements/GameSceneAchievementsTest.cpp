/*
 * Checks how a run announces achievements on its banner. The run takes snapshots of the stored
 * counters when it starts and looks for the next rung above them. The frame check moves the score
 * and collection snapshots forward after an announcement, while acheCheck2, the check at the end
 * of a run, leaves the total and death snapshots alone. The tests observe both through the log of
 * played effects and the banner text, so counters must be stored before startRun to act as the old
 * values.
 */
#include "achievements/AchievementBanner.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/scene/Label.h"
#include "engine/services/UserDefault.h"
#include "game/play/PlaySceneFixture.h"
#include "support/CallLogs.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

class AchievementRunTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        StringMgr::getInstance()->reload();
    }

    static void setStored(const char* key, int value) {
        UserDefault::getInstance()->setIntegerForKey(key, value);
    }

    /// The banner text that announces achievement `number`.
    static std::string announcing(int number) {
        // Builds the text from the zero-based achievement number: 2 gives the title followed by
        // the name stored under "Ache2" in curly quotation marks.
        StringMgr* s = StringMgr::getInstance();
        return s->getValue("NewAcheTitle") + "\u201C" + s->getValue("Ache" + std::to_string(number)) +
               "\u201D";
    }

    /// Sets the running score, steps one frame and tells whether an announcement started on it.
    bool frameAnnounces(int score) {
        // Without this, the sound of an earlier frame would count as this frame's.
        testsupport::clearAudioCalls();
        GameData::getInstance()->score = score;
        engine.step();
        // Exactly one: two announcements in the same frame would also give false.
        return effectCount("Achievement.mp3") == 1;
    }
};

TEST_F(AchievementRunTest, TheBannerWaitsJustAboveTheTopEdgeUntilAnAnnouncement) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->acheBanner);
    ASSERT_NE(play->acheBannerLabel, nullptr);
    EXPECT_EQ(play->acheBanner->getSpriteFrame()->getName(), "2_kuang.png");
    EXPECT_EQ(play->acheBanner->getParent(), play);
    EXPECT_EQ(play->acheBanner->getLocalZOrder(), kAcheBannerZOrder);
    EXPECT_EQ(play->acheBannerLabel->getString(), "");
    EXPECT_FLOAT_EQ(play->acheBannerLabel->getSystemFontSize(), kAcheFontSizeOther);
    EXPECT_EQ(play->acheBannerLabel->getHorizontalAlignment(), TextHAlignment::Left);
    EXPECT_EQ(play->acheBannerLabel->getColor(), Color3B(51, 50, 130));
    // The visible area may not begin at zero, so its origin is added to its height.
    const float top = Director::getInstance()->getVisibleOrigin().y + visible().height;
    // Two seconds without an announcement; the lower edge of the banner must still rest on the top
    // edge of the view.
    engine.step(120);
    EXPECT_FLOAT_EQ(play->acheBanner->getBoundingBox().getMinY(), top);
}

// Rung 1 at 100 lies below the snapshot of 150, so the first goal is rung 2 at 200. Reaching it
// moves the snapshot to 200, which keeps a second frame at 200 silent and makes 600 the next goal.
TEST_F(AchievementRunTest, ABestOf150AnnouncesTheScoreRungsFrom200OnceEach) {
    setStored(kKeyTopScore, 150);
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(frameAnnounces(199));
    EXPECT_TRUE(frameAnnounces(200));
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(2));
    EXPECT_EQ(play->acheTopScore, 200);
    EXPECT_FALSE(frameAnnounces(200));
    EXPECT_FALSE(frameAnnounces(599));
    EXPECT_TRUE(frameAnnounces(600));
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(3));
}

// From a snapshot of 0 the next rung is 1 at 100, and that is what 650 announces. The snapshot
// then jumps to 650, so the rungs at 200 and 600 are passed over for good and the next is 4 at
// 1000.
TEST_F(AchievementRunTest, AJumpOverSeveralRungsAnnouncesOnlyTheFirst) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(frameAnnounces(650));
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(1));
    EXPECT_FALSE(frameAnnounces(700));
    EXPECT_TRUE(frameAnnounces(1000));
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(4));
}

// 3000 is the last threshold of this ladder, so no rung lies above the snapshot.
TEST_F(AchievementRunTest, ABestOf3000NeverAnnouncesFromTheScoreLadder) {
    setStored(kKeyTopScore, 3000);
    startRun();
    for (int score : {100, 3000, 3001, 50000})
        EXPECT_FALSE(frameAnnounces(score)) << score;
}

TEST_F(AchievementRunTest, CollectingSpiritsClimbsTheCollectionLadder) {
    setStored(kKeyCollision, 5);
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    // A score of 0 keeps the score ladder quiet here and below, so each sound comes from the
    // collection.
    EXPECT_FALSE(frameAnnounces(0));
    setStored(kKeyCollision, 16); // past 7 and 14 at once
    EXPECT_TRUE(frameAnnounces(0));
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(13));
    // The snapshot takes the counter's value, not the threshold of 7, so the rung at 14 is skipped
    // and 21 comes next.
    EXPECT_EQ(play->acheCollision, 16);
    EXPECT_FALSE(frameAnnounces(0));
    setStored(kKeyCollision, 21);
    EXPECT_TRUE(frameAnnounces(0));
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(15));
    // Going from 21 to 36 passes 28, 35 and 36 in one step, and again only the lowest of them is
    // announced.
    setStored(kKeyCollision, 36);
    EXPECT_TRUE(frameAnnounces(0));
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(16));
    EXPECT_FALSE(frameAnnounces(0));
}

TEST_F(AchievementRunTest, TheRunChecksEveryFrameEvenBeforeItMoves) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    // Guards the premise: the run must still be standing when the score is raised.
    ASSERT_FALSE(play->isRunning);
    EXPECT_TRUE(frameAnnounces(100));
}

TEST_F(AchievementRunTest, TheEndOfRunCheckJudgesTotalsAndDeathsAgainstTheRunsSnapshots) {
    // Each row gives the counters before and after a run. In {9000, 10000, 99, 100} the total
    // reaches rung 8 and the deaths reach rung 11, so there are two sounds, and the banner keeps
    // the text of the later one.
    const struct {
        int totalBefore, totalAfter, deathsBefore, deathsAfter;
        std::vector<int> announced;
    } cases[] = {
        {5990, 6010, 10, 11, {7}},  {6010, 7000, 10, 11, {}}, {9000, 10000, 99, 100, {8, 11}},
        {0, 0, 150, 999, {}},       {0, 0, 150, 1000, {12}},  {0, 0, 1001, 1001, {}},
        {29000, 45000, 0, 1, {10}},
    };
    for (const auto& c : cases) {
        // These values go in before startRun and become the snapshots; the values after the run
        // are stored once it exists.
        setStored(kKeyAllScoreAdd, c.totalBefore);
        setStored(kKeyDeathCount, c.deathsBefore);
        GameScene* play = startRun();
        ASSERT_NE(play, nullptr);
        setStored(kKeyAllScoreAdd, c.totalAfter);
        setStored(kKeyDeathCount, c.deathsAfter);
        testsupport::clearAudioCalls();
        play->acheCheck2();
        EXPECT_EQ(effectCount("Achievement.mp3"), int(c.announced.size())) << "total " << c.totalAfter;
        if (!c.announced.empty()) {
            EXPECT_EQ(play->acheBannerLabel->getString(), announcing(c.announced.back()));
        }
        // The check only reads the snapshots, so judging the same run again starts from the same
        // values.
        EXPECT_EQ(play->acheAllScore, c.totalBefore);
        EXPECT_EQ(play->acheDeathCount, c.deathsBefore);
    }
}

TEST_F(AchievementRunTest, ADeathAnnouncesTheRungsItReachesBeforeTheDeathSound) {
    // roleDeathAction itself adds one death and the score of the run before it checks. With 99
    // deaths, a total of 5990 and a score of 10, the counters become 100 and 6000, which reaches
    // rungs 11 and 7 together.
    const struct {
        int deathsBefore, totalBefore, score;
        std::vector<int> announced;
    } cases[] = {
        {98, 0, 10, {}},   {99, 5990, 10, {7, 11}}, {150, 5000, 10, {}},
        {999, 0, 0, {12}}, {1001, 9000, 1000, {8}}, {1001, 0, 0, {}},
    };
    for (const auto& c : cases) {
        setStored(kKeyDeathCount, c.deathsBefore);
        setStored(kKeyAllScoreAdd, c.totalBefore);
        GameScene* play = startRun();
        ASSERT_NE(play, nullptr);
        GameData::getInstance()->score = c.score;
        testsupport::clearAudioCalls();
        play->roleDeathAction();
        std::vector<std::string> effects;
        for (const AudioCall& call : testsupport::audioCalls())
            if (call.op == "playEffect") effects.push_back(call.file);
        std::vector<std::string> expected(c.announced.size(), "Achievement.mp3");
        expected.push_back("deathHit.mp3");
        // Effects that follow the death sound do not matter here. The smaller size is taken
        // because resize would otherwise pad a short list with empty names; a surplus announcement
        // still pushes the death sound out of place and fails.
        effects.resize(std::min(effects.size(), expected.size()));
        EXPECT_EQ(effects, expected) << "deaths " << c.deathsBefore << ", total " << c.totalBefore;
        if (!c.announced.empty()) {
            EXPECT_EQ(play->acheBannerLabel->getString(), announcing(c.announced.back()));
        }
    }
}

// The snapshot of 99 deaths stays as it was after the first check, so both 100 and 101 are
// measured from it and both find rung 11.
TEST_F(AchievementRunTest, ARevivedRunThatDiesAgainAnnouncesTheSameRungAgain) {
    setStored(kKeyDeathCount, 99);
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    setStored(kKeyDeathCount, 100);
    play->acheCheck2();
    setStored(kKeyDeathCount, 101);
    play->acheCheck2();
    EXPECT_EQ(effectCount("Achievement.mp3"), 2);
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(11));
}

TEST_F(AchievementRunTest, TheBannerSlidesDownShowsForTwoSecondsAndSlidesBack) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    Sprite* banner = play->acheBanner;
    // The idle place is noted before the first announcement, since the slide is measured from it:
    // down by the banner's own height and back again.
    const Vec2 idle = banner->getPosition();
    const float height = banner->getContentSize().height;
    play->AcheAction(1);
    ASSERT_NE(banner->getActionByTag(kAcheSlideTag), nullptr);
    engine.step(30); // 0.5 s
    EXPECT_NEAR(banner->getPositionY(), idle.y - height, 0.01f);
    engine.step(100); // 0.5 s before the slide back
    EXPECT_NEAR(banner->getPositionY(), idle.y - height, 0.01f);
    // A second announcement while it shows only replaces the text.
    play->AcheAction(19);
    // AcheAction takes numbers one above the achievement's own, so 19 announces achievement 18.
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(18));
    // The slide is not started again, so the banner leaves at the time set by the first
    // announcement.
    EXPECT_EQ(banner->getNumberOfRunningActionsByTag(kAcheSlideTag), 1u);
    engine.step(30);
    EXPECT_LT(banner->getPositionY(), idle.y - 0.1f * height); // on its way back
    engine.step(34);                                           // 3.2 s since the first announcement
    EXPECT_NEAR(banner->getPositionY(), idle.y, 0.01f);
    EXPECT_FLOAT_EQ(banner->getPositionX(), idle.x);
    EXPECT_EQ(banner->getActionByTag(kAcheSlideTag), nullptr);
    // The sound plays for each announcement, even when the banner is already down.
    EXPECT_EQ(effectCount("Achievement.mp3"), 2);
}

TEST_F(AchievementRunTest, AnnouncementsOutsideTheNineteenAreIgnored) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    // Valid arguments run from 1 to 19; 0 and 20 are the nearest values outside. Neither may play
    // a sound or touch the text.
    play->AcheAction(0);
    play->AcheAction(20);
    EXPECT_EQ(effectCount("Achievement.mp3"), 0);
    EXPECT_EQ(play->acheBannerLabel->getString(), "");
}

TEST_F(AchievementRunTest, TheTutorialAchievementIsAnnouncedOnlyUntilTheTutorialCounts) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    play->disPlayAcheFinish();
    EXPECT_EQ(effectCount("Achievement.mp3"), 1);
    EXPECT_EQ(play->acheBannerLabel->getString(), announcing(0));
    // Once the stored flag is 1 the second call does nothing, so the count stays at one.
    setStored(kKeyNewGuide, 1);
    play->disPlayAcheFinish();
    EXPECT_EQ(effectCount("Achievement.mp3"), 1);
}

TEST_F(AchievementRunTest, AChineseDeviceGetsTheLargerBannerFont) {
    // Set before startRun, because the run builds the banner label together with its font size.
    Director::getInstance()->setLanguageCode("zh");
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->acheBannerLabel->getSystemFontSize(), kAcheFontSizeChinese);
}

} // namespace
