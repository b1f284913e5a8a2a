/*
 * Checks the title screen: what it draws on creation, how its buttons lead to the play scene or to
 * sub-screens, and what the date, the stored switches and the play time reminder change. Tests fix
 * the random seed, the wall clock and the store before the title is built, since creation reads
 * them. After that they press buttons by tag and advance the engine in seconds to look at the
 * steps of an animation. Three things can block the buttons, namely menuLocked, buttonsEnabled and
 * inputAllowed, and sub-screens use the first of them to hold the title while they are open.
 */
#include "screens/GameStartUI.h"
#include "support/CallLogs.h"

#include "ScreenFixture.h"
#include "achievements/GameAchievement.h"
#include "core/ColorPair.h"
#include "core/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/UserDefault.h"
#include "play/GameRoles.h"
#include "play/GameScene.h"
#include "play/GameSprite.h"
#include "play/MonsterIdle.h"
#include "scenery/GameCollection.h"
#include "screens/GameSettingLayer.h"
#include "screens/TimeLimitTips.h"

using namespace engine;

namespace {

// The colour is a number from 1 to 7 that picks one letter: 1 gives b, 4 gives o, 7 gives y. Zero
// or anything above 7 would read a wrong character, so callers pass only drawn colours.
std::string colorFrame(int colour) {
    return std::string(1, "bdgorvy"[colour - 1]) + "_renwu_00.png";
}

class GameStartUITest : public ScreenTest {
protected:
    GameStartUI* showTitle() {
        auto scene = GameStartUI::createScene();
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        show(scene);
        // The pointer belongs to the running scene and is lost with it, so a test that shows the
        // title again has to fetch it anew.
        return runningLayer<GameStartUI>();
    }
    static UserDefault* store() { return UserDefault::getInstance(); }
    static SpriteFrame* frame(const std::string& name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    static int64_t localTime(int year, int month, int day) {
        std::tm t{};
        // The tm fields count years from 1900 and months from 0, so 24 December 2014 becomes 114,
        // 11 and 24.
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        // Noon keeps the date the same even if summer time shifts the result by an hour; the -1
        // below leaves that decision to the library.
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return makeLocalTime(t);
    }
    // Looks at direct children only and compares frame pointers, which works because the cache
    // returns the same object for a name.
    static bool hasHat(Node* role) {
        for (const auto& child : role->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child.get());
            if (s && s->getSpriteFrame() == frame("maozi.png")) return true;
        }
        return false;
    }
};

TEST_F(GameStartUITest, SetUpDrawsTheNextColourPairLikeTheSharedRule) {
    for (uint32_t seed : {1u, 2u, 99u, 4242u}) {
        seedRandom(seed);
        // Draws the expected pair with the shared function. Seeding again below gives the title
        // the same numbers, so an extra draw ahead of the pair during set-up would break the
        // match.
        newRoleColorPair();
        const int a = GameData::getInstance()->roleColorA, b = GameData::getInstance()->roleColorB;
        // Overwrites the pair, so that the expected colours can only come from the title's own
        // draw.
        GameData::getInstance()->roleColorA = 2;
        GameData::getInstance()->roleColorB = 3;
        seedRandom(seed);
        auto layer = GameStartUI::create();
        ASSERT_TRUE(layer);
        EXPECT_EQ(GameData::getInstance()->roleColorA, a) << seed;
        EXPECT_EQ(GameData::getInstance()->roleColorB, b) << seed;
        EXPECT_NE(a, b);
        EXPECT_EQ(layer->roleA->getSpriteFrame(), frame(colorFrame(a))) << seed;
        EXPECT_EQ(layer->roleB->getSpriteFrame(), frame(colorFrame(b))) << seed;
    }
}

TEST_F(GameStartUITest, SpiritRowFollowsTheCollectionProgress) {
    // A damaged store may hold numbers outside 0..36; they still show a row that exists.
    const std::pair<int, int> cases[] = {{0, 1},   {1, 1},   {7, 1},   {8, 8},  {14, 8}, {15, 15},
                                         {29, 29}, {35, 29}, {36, 29}, {-8, 1}, {99, 29}};
    for (const auto& [collision, first] : cases) {
        // Each pass builds a new title, because the row is chosen while the layer is created.
        store()->setIntegerForKey(kKeyCollision, collision);
        auto layer = GameStartUI::create();
        ASSERT_TRUE(layer);
        // Fatal on purpose: the loop below indexes seven sprites.
        ASSERT_EQ(layer->titleSprites.size(), 7u) << collision;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(layer->titleSprites[i]->getSpriteFrame(), frame(GameSprite::baseFrameName(first + i)))
                << "COLLISION " << collision << " spirit " << i;
    }
}

TEST_F(GameStartUITest, StartDepartsAndReplacesTheTitleWithAPlaySceneOnce) {
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}}; // FIRSTGAMESCENE, tutorial run
    for (const auto& [firstScene, guide] : cases) {
        store()->setIntegerForKey(kKeyFirstGameScene, firstScene);
        // Starts from the opposite value, so the press itself has to set the mode.
        GameData::getInstance()->guideMode = !guide;
        GameStartUI* title = showTitle();
        ASSERT_TRUE(title);
        testsupport::clearAudioCalls();
        press(GameStartUI::kTagStart);
        // Sent at once, before any time passes, so the lock must be set within the first press.
        press(GameStartUI::kTagStart);
        EXPECT_EQ(effectCount("hit.wav"), 1) << "the second press is ignored";
        EXPECT_EQ(GameData::getInstance()->menuLocked, 1);
        EXPECT_EQ(GameData::getInstance()->guideExitTarget, 2);
        EXPECT_EQ(GameData::getInstance()->guideMode, guide);
        EXPECT_TRUE(title->getChildByTag(GameStartUI::kTagHeart));
        // The departure runs in steps. After 1 s the first spirit is hidden and the heart sound
        // has played, and by 1.25 s both flying sounds have played and the fade has begun. The
        // remaining 1.3 s cover the fade.
        seconds(1.0f);
        EXPECT_FALSE(title->titleSprites[0]->isVisible());
        EXPECT_EQ(effectCount("useHeart.mp3"), 1);
        EXPECT_EQ(effectCount("fly2.mp3"), 0);
        seconds(0.25f);
        EXPECT_EQ(effectCount("fly2.mp3"), 2);
        EXPECT_TRUE(director()->isInTransition());
        seconds(1.3f);
        EXPECT_FALSE(director()->isInTransition());
        ASSERT_TRUE(runningLayer<GameScene>()) << "the run has started";
        // One scene on the stack means that the title was replaced and not left underneath the
        // run.
        EXPECT_EQ(director()->getSceneStackSize(), 1u);
    }
}

TEST_F(GameStartUITest, ButtonsDoNothingWhileLockedCoveredOrNotYetEnabled) {
    // Each row closes one gate and leaves the other two open, so every gate is shown to be enough
    // by itself.
    const struct {
        const char* why;
        int locked, enabled;
        bool input;
    } cases[] = {
        {"sub-screen open", 1, 1, true}, {"set-up not ended", 0, 0, true}, {"reminder", 0, 1, false}};
    for (const auto& c : cases) {
        GameStartUI* title = showTitle();
        ASSERT_TRUE(title);
        // Set after the title is shown, because setting the title up changes these values itself.
        GameData::getInstance()->menuLocked = c.locked;
        title->buttonsEnabled = c.enabled;
        title->inputAllowed = c.input;
        testsupport::clearAudioCalls();
        for (int tag : {GameStartUI::kTagStart, GameStartUI::kTagFanButton})
            press(tag);
        EXPECT_EQ(effectCount("hit.wav"), 0) << c.why;
        EXPECT_TRUE(title->fanClosed) << c.why;
        EXPECT_FALSE(title->getChildByTag(GameStartUI::kTagHeart)) << c.why;
        // Longer than the 1.25 s after which a start would already be fading, so a hidden
        // departure would show here.
        seconds(2.0f);
        EXPECT_EQ(runningLayer<GameStartUI>(), title) << c.why;
    }
}

TEST_F(GameStartUITest, FanOpensAndClosesAroundItsPanel) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    press(GameStartUI::kTagFanButton);
    EXPECT_FALSE(title->fanClosed);
    // Gives the opening animation time to end before the scales are read.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(title->fanPanel->getScale(), 1.0f);
    for (Menu* item : title->fanItemMenus)
        EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    press(GameStartUI::kTagFanButton);
    EXPECT_TRUE(title->fanClosed);
    seconds(0.5f);
    // Closed means shrunk to a hundredth and not to zero. The tolerance allows for the rounding of
    // the float.
    EXPECT_NEAR(title->fanPanel->getScale(), 0.01f, 1e-5);
}

TEST_F(GameStartUITest, SettingsSlideInAndTheTitleComesBackWhenTheyClose) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    // The positions recorded below have to be the resting ones, since they are compared again
    // after the way back.
    seconds(2.0f); // the logo has dropped into place
    // Holds the parts that leave the screen for a sub-screen. The logo has to stay at index 0,
    // because a check below uses moving[0].
    std::vector<Node*> moving{title->getChildByTag(GameStartUI::kTagLogo),
                              title->livesMenu,
                              title->fanMenu,
                              title->startMenu,
                              title->roleA,
                              title->roleB};
    for (auto& s : title->titleSprites)
        moving.push_back(s);
    std::vector<Vec2> before;
    for (Node* n : moving)
        before.push_back(n->getPosition());

    // The settings button sits in the fan, so the fan has to open first.
    press(GameStartUI::kTagFanButton);
    seconds(0.5f);
    press(GameStartUI::kTagSettings);
    // Held: the panel is freed once it has closed.
    auto settings =
        Ptr<GameSettingLayer>::share(dynamic_cast<GameSettingLayer*>(title->getChildren().back().get()));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->getLocalZOrder(), GameStartUI::kZSubScreen);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 1);
    EXPECT_TRUE(title->fanClosed);
    // Covers the title's move out and the panel's slide in, after which the panel rests at x = 0.
    seconds(1.2f);
    EXPECT_NEAR(settings->getPositionX(), 0, 0.01);
    EXPECT_GT(moving[0]->getPositionY(), before[0].y) << "the logo has left";
    EXPECT_LT(title->roleA->getPositionX(), 0) << "the monsters have left";

    // On the bare title a key release ends the application. Here the panel must keep the key and
    // close instead.
    director()->getEventDispatcher().keyReleased(KeyCode::Back);
    EXPECT_FALSE(director()->isEndRequested()) << "the panel takes the back key";
    EXPECT_EQ(GameData::getInstance()->menuLocked, 0);
    // Closing releases the lock at once, but the slide-out and the title's move back take time.
    // The title clears the pending flag when it starts to return.
    seconds(1.5f);
    EXPECT_EQ(settings->getParent(), nullptr);
    EXPECT_FALSE(GameData::getInstance()->titleMoveInPending);
    for (size_t i = 0; i < moving.size(); ++i) {
        // Out and back must cancel exactly, or the parts would creep a little with each visit to
        // the settings.
        EXPECT_NEAR(moving[i]->getPositionX(), before[i].x, 0.01) << i;
        EXPECT_NEAR(moving[i]->getPositionY(), before[i].y, 0.01) << i;
    }
}

TEST_F(GameStartUITest, AchievementsSlideInOverTheTitleAndHoldItsButtons) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    press(GameStartUI::kTagFanButton);
    seconds(0.5f);
    press(GameStartUI::kTagAchievements);
    // The screen just opened is the last child, and the cast shows that the button opened the
    // right kind.
    auto* screen = dynamic_cast<GameAchievement*>(title->getChildren().back().get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getLocalZOrder(), GameStartUI::kZSubScreen);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 1);
    // Enough for the slide-in, which ends at x = 0 just as for the settings.
    seconds(0.6f);
    EXPECT_NEAR(screen->getPositionX(), 0, 0.01);
}

TEST_F(GameStartUITest, CollectionSlidesInOverTheTitleAndHoldsItsButtons) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    press(GameStartUI::kTagFanButton);
    seconds(0.5f);
    press(GameStartUI::kTagCollection);
    auto* screen = dynamic_cast<GameCollection*>(title->getChildren().back().get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getLocalZOrder(), GameStartUI::kZSubScreen);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 1);
    // Choosing an entry also closes the fan, so it is not left open behind the screen.
    EXPECT_TRUE(title->fanClosed);
    seconds(0.6f);
    EXPECT_NEAR(screen->getPositionX(), 0, 0.01);
}

TEST_F(GameStartUITest, LeaderboardLeavesTheTitleInPlace) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    // Counted before the fan opens. The same number afterwards shows that no sub-screen was added,
    // and the lock stays free for the same reason.
    const size_t children = title->getChildrenCount();
    press(GameStartUI::kTagFanButton);
    seconds(0.5f);
    press(GameStartUI::kTagLeaderboard);
    EXPECT_TRUE(title->fanClosed);
    EXPECT_EQ(title->getChildrenCount(), children);
    EXPECT_EQ(GameData::getInstance()->menuLocked, 0);
}

TEST_F(GameStartUITest, AnyKeyReleaseEndsTheApplication) {
    ASSERT_TRUE(showTitle());
    // The menu key is used because the title ends the application on a release of a key other than
    // Back too.
    director()->getEventDispatcher().keyReleased(KeyCode::Menu);
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(GameStartUITest, CloudsDriftLeftAndComeBackOnTheRight) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    Node* cloud = title->getChildByTag(GameStartUI::kTagCloud2);
    const float w = cloud->getContentSize().width;
    // One step moves the cloud 0.8 to the left. From 1.0 above the limit of -0.25 widths it comes
    // to 0.2 above it and stays; the next step passes the limit and sends it to half a width
    // beyond the right edge.
    cloud->setPositionX(-0.25f * w + 1.0f);
    engine.step();
    EXPECT_NEAR(cloud->getPositionX(), -0.25f * w + 0.2f, 1e-3) << "still partly on screen";
    engine.step();
    const Size vs = director()->getVisibleSize();
    EXPECT_NEAR(cloud->getPositionX(), director()->getVisibleOrigin().x + vs.width + 0.5f * w, 1e-3);
}

TEST_F(GameStartUITest, HolidayIntroOnceThenTheNormalLogo) {
    // The clock is replaced before the title is built, as set-up compares the date and stores the
    // holiday switch.
    setWallClock([] { return localTime(2014, 12, 24); });
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store()->getIntegerForKey(kKeyFileChristmas, -1), 1);
    auto logoFrame = [&] {
        return static_cast<Sprite*>(title->getChildByTag(GameStartUI::kTagLogo))->getSpriteFrame();
    };
    EXPECT_EQ(logoFrame(), frame("1_logo_en2.png"));
    EXPECT_TRUE(hasHat(title->roleA) && hasHat(title->roleB));
    EXPECT_EQ(title->buttonsEnabled, 0);
    // Looks at the intro at 2.0, 4.2 and 4.6 s: the greeting has played, the logo is still being
    // swapped, then the normal logo is in place and the buttons are released.
    seconds(2.0f);
    EXPECT_EQ(effectCount("santaclausshoutmerry.mp3"), 1);
    EXPECT_EQ(GameData::getInstance()->holidayEffectCount, 1);
    seconds(2.2f);
    EXPECT_EQ(title->buttonsEnabled, 0) << "still swapping the logo";
    seconds(0.4f);
    EXPECT_EQ(title->buttonsEnabled, 1);
    EXPECT_EQ(logoFrame(), frame("1_logo_en.png"));

    // A second title on the same date keeps the hats but skips the greeting, because
    // holidayEffectCount is already 1. Its buttons are enabled from the beginning, as there is no
    // intro to wait for.
    title = showTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(logoFrame(), frame("1_logo_en.png")) << "the greeting plays once per start";
    EXPECT_EQ(title->buttonsEnabled, 1);
    EXPECT_TRUE(hasHat(title->roleA) && hasHat(title->roleB));
    seconds(2.0f);
    EXPECT_EQ(effectCount("santaclausshoutmerry.mp3"), 1);

    setWallClock([] { return localTime(2015, 3, 16); });
    // With the counter back at 0, only the date can be the reason that no greeting plays.
    GameData::getInstance()->holidayEffectCount = 0;
    title = showTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(store()->getIntegerForKey(kKeyFileChristmas, -1), 0);
    EXPECT_EQ(logoFrame(), frame("1_logo_en.png"));
    EXPECT_FALSE(hasHat(title->roleA) || hasHat(title->roleB));
    EXPECT_EQ(title->buttonsEnabled, 1);
}

namespace {

// Sums pixel positions to find the middle of a colour patch. The means divide by count, so at
// least one pixel must have been added before they are asked for.
struct Centroid {
    double x = 0, y = 0;
    int count = 0;
    void add(int px, int py) { x += px, y += py, ++count; }
    double meanX() const { return x / count; }
    double meanY() const { return y / count; }
};

} // namespace

TEST_F(GameStartUITest, HolidayHatsStandUprightOnTheTurnedMonsters) {
    setWallClock([] { return localTime(2014, 12, 24); });
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    Scene* scene = director()->getRunningScene();
    const Vec2 origin = director()->getVisibleOrigin();
    const Size visible = director()->getVisibleSize();
    // The texture reaches from 0 to the far edge of the visible area. The extra 1 makes up for the
    // cut to int: an edge at 320.5 gives 321 instead of 320.
    auto rt = RenderTexture::create(int(origin.x + visible.width + 1), int(origin.y + visible.height + 1));
    ASSERT_TRUE(rt);
    auto capture = [&] {
        rt->captureNode(scene);
        return rt->newImage();
    };
    for (GameRoles* role : {title->roleA, title->roleB}) {
        Sprite* hat = nullptr;
        for (const auto& child : role->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->getSpriteFrame() == frame("maozi.png"))
                hat = s;
        ASSERT_TRUE(hat);
        // Worn over the face: the blink's shut eyes must not show through it.
        Node* lids = role->getChildByTag(monster_idle::kTagLids);
        ASSERT_TRUE(lids);
        EXPECT_GT(hat->getLocalZOrder(), lids->getLocalZOrder());
        // No engine step runs between the two captures, so the monsters stand still and the hat is
        // the only difference. It is shown again afterwards, because the next monster is captured
        // in the same scene.
        const Image with = capture();
        hat->setVisible(false);
        const Image without = capture();
        hat->setVisible(true);
        ASSERT_FALSE(with.empty());
        // What the hat adds to the picture: its red cloth and its white brim (with the bobble).
        Centroid cloth, white;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const uint8_t *p = with.pixel(x, y), *q = without.pixel(x, y);
                // Adds up the change in red, green and blue and skips weak ones: 20 + 20 + 19 = 59
                // is ignored, 60 counts. This leaves out pixels that the hat hardly alters.
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
                // The two colour tests cannot both hold, since cloth needs green below 120 and
                // brim needs it above 235. Pixels that fit neither, such as shaded edges, are
                // dropped.
                if (p[0] > 180 && p[1] < 120 && p[2] < 140) cloth.add(x, y);
                if (p[0] > 235 && p[1] > 235 && p[2] > 235) white.add(x, y);
            }
        // A fair number of pixels makes the two means reliable and also rules out a division by
        // zero.
        ASSERT_GT(cloth.count, 100);
        ASSERT_GT(white.count, 100);
        // Rows run top to bottom: the cloth rises above the brim, not beside it.
        const double up = white.meanY() - cloth.meanY(), aside = std::abs(white.meanX() - cloth.meanX());
        // The offset between the two patches must be clearly upward and more than twice the
        // sideways one. With up at 20, a sideways offset of 9 passes and one of 10 does not.
        EXPECT_GT(up, 8.0);
        EXPECT_GT(up, 2.0 * aside);
    }
}

TEST_F(GameStartUITest, MusicFollowsTheStoredSwitches) {
    const std::pair<bool, const char*> cases[] = {{true, "playMusic"}, {false, "pauseMusic"}};
    for (const auto& [on, op] : cases) {
        store()->setBoolForKey(kKeyPlayBackground, on);
        // The sound switch gets the opposite value, so mixing up the two keys would be noticed.
        store()->setBoolForKey(kKeyPlaySounds, !on);
        testsupport::clearAudioCalls();
        ASSERT_TRUE(GameStartUI::create());
        EXPECT_EQ(GameData::getInstance()->musicOn, on);
        EXPECT_EQ(GameData::getInstance()->soundOn, !on);
        // Creation alone must make the call: music that is on starts the menu track, music that is
        // off is paused.
        EXPECT_EQ(audioCount(op), 1) << op;
        if (on) {
            EXPECT_EQ(audioCount("playMusic", "menu.mp3"), 1);
        }
    }
}

TEST_F(GameStartUITest, ThePlayTimeReminderCoversTheTitle) {
    // Reported before the title exists, so the title has to find the reached limit during its own
    // set-up.
    QPlatform::getInstance()->reportTimeLimit();
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    Node* tips = title->getChildByTag(TimeLimitTips::kTag);
    ASSERT_TRUE(dynamic_cast<TimeLimitTips*>(tips));
    EXPECT_EQ(tips->getLocalZOrder(), TimeLimitTips::kZOrder);
    EXPECT_FALSE(title->inputAllowed);
    // Waits for the entrance to finish, so that the reminder alone can be what stops the press.
    seconds(2.0f);
    testsupport::clearAudioCalls();
    press(GameStartUI::kTagStart);
    EXPECT_EQ(effectCount("hit.wav"), 0);
    EXPECT_FALSE(title->getChildByTag(GameStartUI::kTagHeart));
}

} // namespace

namespace {

TEST_F(GameStartUITest, ASubScreenOpenedWhileTheLogoDropsLeavesItWhereItBelongs) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    Node* logo = title->getChildByTag(GameStartUI::kTagLogo);
    // The logo enters at 1.9 screen heights and drops by 0.7 of them.
    const float dropped = director()->getVisibleOrigin().y + 1.2f * director()->getVisibleSize().height;
    title->buttonsEnabled = 1; // as soon as a player can reach the button
    seconds(0.1f);
    press(GameStartUI::kTagFanButton);
    // The settings open about 0.3 s after the title appears, so the move-out starts while the drop
    // is still running.
    seconds(0.2f);
    press(GameStartUI::kTagSettings);
    ASSERT_EQ(GameData::getInstance()->menuLocked, 1) << "the settings opened while the logo drops";
    seconds(1.2f);
    director()->getEventDispatcher().keyReleased(KeyCode::Back);
    // Leaves time for the way back. If one move replaced the other or used a half-dropped position
    // as its goal, the logo would end at another height.
    seconds(2.0f);
    EXPECT_NEAR(logo->getPositionY(), dropped, 0.01) << "the drop and the move-out add up";
}

} // namespace
