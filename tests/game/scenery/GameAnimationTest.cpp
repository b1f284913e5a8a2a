/*
 * Checks the picture story that opens the game: when it appears, where its four panels enter and
 * come to rest, how they are timed, which touches it claims and what it does with the sound
 * settings. The kPlaces table holds the expected panel geometry as fractions, and the fixture
 * turns these into screen points, so the checks are not tied to one screen size. Two tests create
 * the story without showing it and look at its state at once; the timed ones show it and move
 * forward in short spans, keeping their own clock.
 */
#include "scenery/GameAnimation.h"
#include "support/CallLogs.h"

#include "core/StoredKeys.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/UserDefault.h"
#include "game/screens/ScreenFixture.h"
#include "screens/GameStartUI.h"

#include <cmath>

using namespace engine;

namespace {

struct PanelPlace {
    const char* frame;
    float startX, startY, restX, restY; ///< fractions of the visible size from the visible origin
};
// Listed in order of appearance. One start coordinate of each row lies outside 0..1, which fixes
// the side it enters from: the first from above (y 1.37), the second from the left (x -0.5), the
// third from the right (x 1.5), the fourth from below (y -0.37).
const PanelPlace kPlaces[4] = {
    {"0_1.png", 0.5f, 1.37f, 0.6f, 0.87f},
    {"0_2.png", -0.5f, 0.63f, 0.4f, 0.63f},
    {"0_3.png", 1.5f, 0.37f, 0.6f, 0.37f},
    {"0_4.png", 0.5f, -0.37f, 0.4f, 0.13f},
};

class GameAnimationTest : public ScreenTest {
protected:
    // Scales first and adds the origin after, so a visible area that does not begin at (0, 0)
    // still works. With origin (0, 40) and size 600 by 1000, at(0.5, 0.37) gives (300, 410).
    static Vec2 at(float fx, float fy) {
        const Vec2 o = director()->getVisibleOrigin();
        const Size s = director()->getVisibleSize();
        return Vec2(o.x + fx * s.width, o.y + fy * s.height);
    }
    // Keeps the order of the child list, which the tests take as the order of appearance: back()
    // is the newest panel. The touch cue is left out by its tag, so it cannot count as a fifth
    // panel.
    static std::vector<Sprite*> panels(GameAnimation* story) {
        std::vector<Sprite*> out;
        for (const auto& child : story->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->getTag() != GameAnimation::kTagTapCue)
                out.push_back(s);
        return out;
    }
    static void expectAt(Node* n, Vec2 p, const std::string& what) {
        EXPECT_NEAR(n->getPositionX(), p.x, 0.5f) << what;
        EXPECT_NEAR(n->getPositionY(), p.y, 0.5f) << what;
    }
    GameAnimation* showStory() {
        show(GameAnimation::createScene());
        return runningLayer<GameAnimation>();
    }
};

TEST_F(GameAnimationTest, OnlyTheFirstLaunchOfAnInstallationOpensOnTheStory) {
    RunOptions headless;
    headless.headless = true; // no desktop programs from a test
    {
        // The inner block destroys the first delegate before the second is built, so the two
        // launches follow each other and do not overlap.
        AppDelegate first(headless);
        ASSERT_TRUE(first.applicationDidFinishLaunching());
        engine.step();
        EXPECT_TRUE(runningLayer<GameAnimation>());
    }
    // The next process reads the store back from its file.
    UserDefault::resetInstance();
    AppDelegate second(headless);
    ASSERT_TRUE(second.applicationDidFinishLaunching());
    engine.step();
    EXPECT_FALSE(runningLayer<GameAnimation>());
    EXPECT_TRUE(runningLayer<GameStartUI>());
}

TEST_F(GameAnimationTest, EachPanelEntersFromItsSideOfTheScreen) {
    auto story = GameAnimation::create();
    ASSERT_TRUE(story);
    // Nothing has stepped yet, so each newest panel still stands where it enters.
    void (GameAnimation::*steps[4])() = {nullptr, &GameAnimation::initPictureTwo,
                                         &GameAnimation::initPictureThree, &GameAnimation::initPictureFour};
    for (int i = 0; i < 4; ++i) {
        // The first entry is null because create() already brings in panel one. The other three
        // are called by hand, so round i ends with i + 1 panels.
        if (steps[i]) (story.get()->*steps[i])();
        auto list = panels(story.get());
        ASSERT_EQ(list.size(), size_t(i + 1));
        Sprite* newest = list.back();
        EXPECT_EQ(newest->getSpriteFrame(),
                  SpriteFrameCache::getInstance()->getSpriteFrameByName(kPlaces[i].frame))
            << kPlaces[i].frame;
        EXPECT_EQ(newest->getLocalZOrder(), 0);
        expectAt(newest, at(kPlaces[i].startX, kPlaces[i].startY), kPlaces[i].frame);
    }
}

TEST_F(GameAnimationTest, PanelsFollowEveryTwoSecondsEachWithAWhooshAndSettleInHalfASecond) {
    GameAnimation* story = showStory();
    ASSERT_TRUE(story);
    float now = 1.0f / 60; // show() took one step
    // Takes a time since the story began and advances by the difference, so the checks below read
    // as a timetable. Times must increase from call to call.
    auto until = [&](float t) {
        seconds(t - now);
        now = t;
    };
    // Panel i is due at 2 * i seconds and is looked at around that moment. For i = 1 that means
    // 1.9 s (not there yet), 2.1 s (there, still moving) and 2.6 s (at rest).
    for (int i = 0; i < 4; ++i) {
        const float begin = 2.0f * i;
        if (i > 0) {
            until(begin - 0.1f);
            EXPECT_EQ(panels(story).size(), size_t(i)) << "before panel " << i + 1;
        }
        until(begin + 0.1f);
        ASSERT_EQ(panels(story).size(), size_t(i + 1)) << "panel " << i + 1;
        EXPECT_EQ(effectCount("move.mp3"), i + 1);
        Sprite* p = panels(story)[i];
        const Vec2 rest = at(kPlaces[i].restX, kPlaces[i].restY);
        EXPECT_GT(p->getPosition().distance(rest), 1.0f) << "still flying: " << kPlaces[i].frame;
        until(begin + 0.6f);
        expectAt(p, rest, kPlaces[i].frame);
    }
    // The last panel enters at 6 s and the story ends two seconds later, so 7.9 and 8.1 enclose
    // the moment at which touches begin to count.
    until(7.9f);
    EXPECT_FALSE(story->storyFinished);
    EXPECT_FALSE(story->getChildByTag(GameAnimation::kTagTapCue)) << "no cue while touches are ignored";
    until(8.1f);
    EXPECT_TRUE(story->storyFinished);
    EXPECT_TRUE(story->getChildByTag(GameAnimation::kTagTapCue)) << "a cue says a touch goes on";
    // They all stay where they came to rest.
    auto list = panels(story);
    ASSERT_EQ(list.size(), 4u);
    for (int i = 0; i < 4; ++i)
        expectAt(list[i], at(kPlaces[i].restX, kPlaces[i].restY), kPlaces[i].frame);
}

TEST_F(GameAnimationTest, OnlyATouchAfterTheStoryFadesThroughWhiteToTheTitle) {
    GameAnimation* story = showStory();
    ASSERT_TRUE(story);
    // A listener behind the story sees every touch the story leaves unclaimed.
    int passedBy = 0;
    auto behind = EventListenerTouchOneByOne::create();
    behind->onTouchBegan = [&passedBy](Touch*, Event*) {
        ++passedBy;
        return true;
    };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(behind,
                                                                            director()->getRunningScene());
    const Vec2 middle = at(0.5f, 0.5f);
    float now = 1.0f / 60; // show() took one step
    // Three early taps, the last one shortly before the end at 8 s. Each has to reach the listener
    // behind, hence the count of 3.
    for (float t : {1.0f, 4.0f, 7.8f}) {
        seconds(t - now);
        now = t;
        tap(middle);
    }
    EXPECT_EQ(passedBy, 3);
    engine.step();
    EXPECT_FALSE(director()->isInTransition());
    seconds(0.3f);
    ASSERT_TRUE(story->storyFinished);
    tap(middle);
    EXPECT_EQ(passedBy, 3);
    // The claimed touch clears the flag again. The next tap is still claimed although the flag is
    // now false, so the count stays at 3.
    EXPECT_FALSE(story->storyFinished);
    tap(middle); // a second touch while the fade is on its way starts nothing more
    EXPECT_EQ(passedBy, 3);
    seconds(0.2f);
    EXPECT_TRUE(director()->isInTransition());
    Image half = director()->captureScreen();
    ASSERT_FALSE(half.empty());
    const uint8_t* px = half.pixel(half.width / 2, half.height / 2);
    // Taking the smallest of the three channels makes a tinted pixel fail as well as a dark one.
    EXPECT_GE(std::min({px[0], px[1], px[2]}), 230) << "the fade goes through white";
    seconds(0.25f);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(runningLayer<GameStartUI>());
}

TEST_F(GameAnimationTest, TheStoryHonoursTheSwitchesItFindsAndStoresBothAsOn) {
    struct Case {
        bool musicOn, soundOn;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        const std::string what =
            std::string("music ") + (c.musicOn ? "on" : "off") + ", sound " + (c.soundOn ? "on" : "off");
        testsupport::clearAudioCalls();
        GameData::getInstance()->musicOn = c.musicOn;
        GameData::getInstance()->soundOn = c.soundOn;
        UserDefault* store = UserDefault::getInstance();
        // Both keys are set to false and later read with a default of false, so a true result must
        // have been written during create().
        store->setBoolForKey(kKeyPlaySounds, false);
        store->setBoolForKey(kKeyPlayBackground, false);
        auto story = GameAnimation::create();
        ASSERT_TRUE(story);
        EXPECT_TRUE(store->getBoolForKey(kKeyPlaySounds, false)) << what;
        EXPECT_TRUE(store->getBoolForKey(kKeyPlayBackground, false)) << what;
        const auto& calls = testsupport::audioCalls();
        const bool looped = std::any_of(calls.begin(), calls.end(), [](const AudioCall& a) {
            return a.op == "playMusic" && a.file == "menu.mp3" && a.loop;
        });
        // The looped menu music and the single pauseMusic call exclude each other, while the
        // whoosh depends on the sound switch alone.
        EXPECT_EQ(looped, c.musicOn) << what;
        EXPECT_EQ(audioCount("pauseMusic"), c.musicOn ? 0 : 1) << what;
        EXPECT_EQ(effectCount("move.mp3"), c.soundOn ? 1 : 0) << what;
    }
}

} // namespace
