/*
 * Checks the play-time reminder as a cover laid over another screen: what it shows, that it keeps
 * touches from what lies below, and that its button ends the application. Each test first builds a
 * scene with one counting button and puts the reminder on top. The taps then go through the
 * engine's touch input, so the counter and the director's end request tell where they landed.
 */
#include "screens/TimeLimitTips.h"
#include "core/StringMgr.h"

#include "ScreenFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

class TimeLimitTipsTest : public ScreenTest {
protected:
    /// A screen with one button under the reminder, counting its presses.
    TimeLimitTips* coverAScreen() {
        Scene* screen = engine.runEmptyScene();
        auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("1_anniu.png"), nullptr,
                                           [this](MenuItem*) { ++underneath; });
        auto menu = Menu::createWithItem(item);
        screen->addChild(menu);
        TimeLimitTips* tips = TimeLimitTips::showOn(screen);
        // One frame passes before the caller reads positions or sends touches.
        engine.step();
        // A plain pointer without ownership, usable only while the scene with its menu is alive.
        buttonUnder = item.get();
        return tips;
    }
    int underneath = 0;
    MenuItem* buttonUnder = nullptr;
};

TEST_F(TimeLimitTipsTest, CoversTheScreenWithTheNoticeAndItsButton) {
    TimeLimitTips* tips = coverAScreen();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getTag(), TimeLimitTips::kTag);
    EXPECT_EQ(tips->getLocalZOrder(), TimeLimitTips::kZOrder);
    EXPECT_EQ(tips->getContentSize(), director()->getVisibleSize());
    std::vector<std::string> texts;
    // Looks at direct children only and keeps their order, so the title has to come before the
    // text.
    for (const auto& child : tips->getChildren())
        if (auto* label = dynamic_cast<Label*>(child.get())) texts.push_back(label->getString());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], StringMgr::getInstance()->getValue("TimeLimitTitle"));
    EXPECT_EQ(texts[1], StringMgr::getInstance()->getValue("TimeLimitText"));
    ASSERT_TRUE(tips->getButton());
    EXPECT_GT(tips->getButton()->getContentSize().width, 0) << "the button's frames come from shopUI";
}

TEST_F(TimeLimitTipsTest, TouchesNeverReachTheScreenUnderneath) {
    coverAScreen();
    // Aimed at the exact centre of the covered button, where an uncovered one would raise the
    // count. The second tap, near the corner, checks that touching the cover elsewhere does not
    // request the end either.
    tap(centreOf(buttonUnder));
    tap(Vec2(5, 5));
    EXPECT_EQ(underneath, 0);
    EXPECT_FALSE(director()->isEndRequested());
}

TEST_F(TimeLimitTipsTest, ReleasingOnTheButtonEndsTheApplication) {
    TimeLimitTips* tips = coverAScreen();
    ASSERT_TRUE(tips);
    const Vec2 on = centreOf(tips->getButton());
    engine.touchDown(on);
    // The finger goes down on the button but lifts 400 units higher. This half comes first because
    // the check after it needs an end request that has not been made yet.
    engine.touchMove(Vec2(on.x, on.y + 400));
    engine.touchUp(Vec2(on.x, on.y + 400));
    EXPECT_FALSE(director()->isEndRequested()) << "released outside the button";
    tap(on);
    EXPECT_TRUE(director()->isEndRequested());
}

} // namespace
