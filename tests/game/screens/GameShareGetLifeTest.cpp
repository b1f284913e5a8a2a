/*
 * Checks the dialog that offers to share in return for another life. Declining, closing and the
 * back key all remove the dialog and post MESSAGE_DIE once, which the fixture counts through an
 * observer. Sharing sends a platform request and sets shareReviveRequested, but leaves the dialog
 * open and posts nothing. The last test looks at the two monsters in the frame and their holiday
 * hats.
 */
#include "screens/GameShareGetLife.h"
#include "support/CallLogs.h"

#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/UserDefault.h"
#include "game/screens/ScreenFixture.h"
#include "platform/PlatformLinks.h"
#include "play/GameRoles.h"

using namespace engine;

class GameShareGetLifeTest : public ScreenTest {
protected:
    // The base fixture is set up first and torn down last, so the observer lives entirely within
    // it.
    void SetUp() override {
        ScreenTest::SetUp();
        NotificationCenter::getInstance()->addObserver(this, "MESSAGE_DIE", [this](Ref*) { ++deaths; });
    }
    void TearDown() override {
        // The observer's callback captures this fixture, so it has to go before the fixture does;
        // otherwise a later post would reach a dead object.
        NotificationCenter::getInstance()->removeAllObservers(this);
        ScreenTest::TearDown();
    }

    GameShareGetLife* showDialog() {
        auto scene = Scene::create();
        auto dialog = GameShareGetLife::create();
        EXPECT_TRUE(dialog);
        // Null is passed on after the recorded failure, so callers have to assert the result.
        if (!dialog) return nullptr;
        scene->addChild(dialog);
        show(scene);
        return dialog.get();
    }

    int deaths = 0;
};

class DialogDeclineTest : public GameShareGetLifeTest, public ::testing::WithParamInterface<int> {};

TEST_P(DialogDeclineTest, DecliningOrClosingRemovesTheDialogAndPostsTheDeathOnce) {
    // Holds a reference of its own, because the dialog leaves its parent during the test and its
    // parent pointer is still read afterwards.
    auto dialog = Ptr<GameShareGetLife>::share(showDialog());
    ASSERT_TRUE(dialog);
    MenuItem* item = findItem(dialog.get(), GetParam());
    ASSERT_TRUE(item);
    // Taken before the first tap, as the dialog is gone for the second. That tap then lands on the
    // same spot of the screen.
    const Vec2 at = centreOf(item);
    tap(at);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(effectCount("hit.wav"), 1);
    tap(at);
    EXPECT_EQ(deaths, 1) << "a removed dialog takes no more presses";
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogDeclineTest,
                         ::testing::Values(GameShareGetLife::kTagDecline, GameShareGetLife::kTagClose));

TEST_F(GameShareGetLifeTest, TheBackKeyDeclinesAsTheCloseButtonDoes) {
    auto dialog = Ptr<GameShareGetLife>::share(showDialog());
    ASSERT_TRUE(dialog);
    director()->getEventDispatcher().keyReleased(KeyCode::Back);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Sent while the test still holds the dialog, so it is the removal and not the destruction
    // that must end its key handling.
    director()->getEventDispatcher().keyReleased(KeyCode::Back);
    EXPECT_EQ(deaths, 1) << "a removed dialog takes no more keys";
}

TEST_F(GameShareGetLifeTest, ShareRequestsTheReviveAndTheDialogStaysUntilDeclined) {
    GameShareGetLife* dialog = showDialog();
    ASSERT_TRUE(dialog);
    testsupport::takePlatformRequests();
    press(GameShareGetLife::kTagShare);
    // Two presses must give two requests, since sharing neither closes nor locks the dialog.
    press(GameShareGetLife::kTagShare);
    EXPECT_EQ(GameData::getInstance()->shareReviveRequested, 1);
    const std::string message = StringMgr::getInstance()->getValue("shareHelpwenzi") +
                                PlatformLinks::storePage(StringMgr::isChinese());
    const QPlatform::Request share{"share", {"vize", "vize", message, QPlatform::kSharePicture}};
    // Comparing the whole list also shows that nothing else was requested.
    EXPECT_EQ(testsupport::takePlatformRequests(), (std::vector<QPlatform::Request>{share, share}));
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_EQ(deaths, 0);

    press(GameShareGetLife::kTagDecline);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(GameData::getInstance()->shareReviveRequested, 1) << "the play layer consumes it";
}

TEST_F(GameShareGetLifeTest, WithSoundOffTheButtonsAreSilent) {
    GameData::getInstance()->soundOn = false;
    ASSERT_TRUE(showDialog());
    press(GameShareGetLife::kTagShare);
    press(GameShareGetLife::kTagClose);
    // Sound off silences the click only: both buttons still work, as the one death below shows.
    EXPECT_EQ(effectCount("hit.wav"), 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(GameShareGetLifeTest, ShowsTheRunsMonstersWithHatsInTheHoliday) {
    // The loop value serves as the stored switch and as the number of hats expected on each
    // monster.
    for (const int holiday : {0, 1}) {
        // Stored before the dialog is created, because the monsters get their hats while it is
        // built.
        UserDefault::getInstance()->setIntegerForKey(kKeyFileChristmas, holiday);
        GameData::getInstance()->roleColorA = 4;
        GameData::getInstance()->roleColorB = 6;
        GameShareGetLife* dialog = showDialog();
        ASSERT_TRUE(dialog);
        std::vector<int> walking;
        for (const auto& c : dialog->getChildByTag(GameShareGetLife::kTagFrame)->getChildren()) {
            auto* monster = dynamic_cast<GameRoles*>(c.get());
            // The frame holds other nodes too, so only children of the monster type are counted.
            if (!monster) continue;
            walking.push_back(monster->getActionByTag(GameRoles::kTagWalk) ? 1 : 0);
            const SpriteFrame* hatFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("maozi.png");
            const auto hats = std::count_if(monster->getChildren().begin(), monster->getChildren().end(),
                                            [hatFrame](const Ptr<Node>& child) {
                                                auto* s = dynamic_cast<Sprite*>(child.get());
                                                // The cache hands out one shared frame object per
                                                // name, so comparing pointers is enough to recognise
                                                // the hat.
                                                return s && s->getSpriteFrame() == hatFrame;
                                            });
            EXPECT_EQ(hats, holiday) << "hat";
        }
        // Checks number and state together: two entries mean two monsters, and each 1 means that
        // the walk action is running.
        EXPECT_EQ(walking, (std::vector<int>{1, 1})) << "two walking monsters";
    }
}
