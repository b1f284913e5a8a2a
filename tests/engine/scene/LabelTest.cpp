/*
 * Checks when a label's text is turned into pixels, which font file is taken, and how lines are
 * broken and aligned. Size and line count can be read as soon as a label is made or changed, while
 * the texture waits for a draw, which captureScreen brings about. The tests therefore read sizes
 * directly but capture before they look at pixels or the texture.
 */
#include "engine/scene/Label.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using LabelTest = testsupport::EngineTest;

TEST_F(LabelTest, RasterizesAtTheNextDrawAndOnlyWhenTheTextChanged) {
    auto l = Label::createWithSystemFont("123", "Arial", 40);
    ASSERT_TRUE(l);
    engine.runEmptyScene()->addChild(l);
    EXPECT_GT(l->getContentSize().width, 0) << "sized before anything is drawn";
    EXPECT_EQ(l->getRenderCount(), 0);
    Director::getInstance()->captureScreen();
    EXPECT_EQ(l->getRenderCount(), 1);
    ASSERT_TRUE(l->getTexture());
    for (int i = 0; i < 5; ++i) {
        // Setting the text it already has is no change, so five rounds of set, step and draw leave
        // the count at 1.
        l->setString("123");
        engine.step();
        Director::getInstance()->captureScreen();
    }
    EXPECT_EQ(l->getRenderCount(), 1);
    const float w = l->getContentSize().width;
    // Changed twice between two frames, as a score can be: laid out each time, rasterized once.
    l->setString("12345");
    l->setString("123456");
    EXPECT_GT(l->getContentSize().width, w * 1.7f);
    EXPECT_EQ(l->getRenderCount(), 1);
    Director::getInstance()->captureScreen();
    EXPECT_EQ(l->getRenderCount(), 2);
    // Text is rasterized at output pixels: 40 points at this output's scale.
    const float scale = Director::getInstance()->getContentScale();
    EXPECT_NEAR(l->getTexture()->getPixelsHigh(), l->getContentSize().height * scale, 1.0);
    EXPECT_NEAR(l->getTexture()->getPixelsWide(), l->getContentSize().width * scale, 1.0);
    EXPECT_EQ(l->getRenderCount(), 2);
}

TEST_F(LabelTest, ChineseTextGetsACjkFontAndLatinTextTheArialSubstitute) {
    auto latin = Label::createWithSystemFont("Score", "Arial", 30);
    auto chinese = Label::createWithSystemFont("游戏健康提醒", "Arial", 30);
    auto mixed = Label::createWithSystemFont("NEW 新纪录", "Arial", 30);
    ASSERT_FALSE(latin->getFontFile().empty());
    EXPECT_NE(chinese->getFontFile(), latin->getFontFile());
    // A label has one font file, so the Chinese part decides for the Latin part too.
    EXPECT_EQ(mixed->getFontFile(), chinese->getFontFile());
    // Six square ideographs at 30 points: a CJK font draws them about 180 points wide.
    EXPECT_NEAR(chinese->getContentSize().width, 180, 20);
    auto unknown = Label::createWithSystemFont("Score", "No Such Font Family", 30);
    EXPECT_FALSE(unknown->getFontFile().empty()) << "an unknown family falls back to a sans";
    EXPECT_GT(unknown->getContentSize().width, 0);
}

TEST_F(LabelTest, BreaksLinesWrapsAndAligns) {
    auto two = Label::createWithSystemFont("one\ntwo", "Arial", 20);
    auto one = Label::createWithSystemFont("one", "Arial", 20);
    EXPECT_EQ(two->getLineCount(), 2);
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1);
    // A width of 120 with height 0 fixes the width alone: lines wrap to it, and the content size
    // reports the full 120, not the longest line.
    auto wrapped = Label::createWithSystemFont("a few words that cannot fit on one line", "Arial", 20,
                                               Size(120, 0), TextHAlignment::Center);
    EXPECT_GE(wrapped->getLineCount(), 3);
    EXPECT_EQ(wrapped->getContentSize().width, 120);
    auto chinese =
        Label::createWithSystemFont("今日游戏时间已达上限，为了您的健康，", "Arial", 20, Size(100, 0));
    EXPECT_GE(chinese->getLineCount(), 3) << "Chinese breaks between characters";

    // A right-aligned line in a fixed area leaves the left of its texture empty.
    auto right = Label::createWithSystemFont("hi", "Arial", 20, Size(200, 40), TextHAlignment::Right,
                                             TextVAlignment::Center);
    EXPECT_EQ(right->getContentSize(), Size(200, 40));
    // Puts the label's lower left corner at the scene's origin, so its points map to the picture's
    // columns by the scale alone.
    right->setAnchorPoint(Vec2(0, 0));
    right->setPosition(0, 0);
    engine.runEmptyScene()->addChild(right);
    Image shot = Director::getInstance()->captureScreen();
    const float s = Director::getInstance()->getContentScale();
    auto litInColumns = [&](int x0, int x1) {
        int lit = 0;
        // Picture rows run from the top down, so a label at the bottom of the scene fills the last
        // 40 points' worth of rows.
        for (int y = shot.height - int(40 * s); y < shot.height; ++y)
            for (int x = x0; x < x1; ++x)
                lit += shot.pixel(x, y)[0] > 128;
        return lit;
    };
    // The text ends at 200 points, and two letters of size 20 are far narrower than 50, so nothing
    // may be lit left of 150.
    EXPECT_EQ(litInColumns(0, int(150 * s)), 0);
    EXPECT_GT(litInColumns(int(170 * s), int(200 * s)), 0);
}

} // namespace
