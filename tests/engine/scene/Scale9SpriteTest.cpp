#include "engine/scene/Scale9Sprite.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace engine;

namespace {

struct Case {
    Size size;
    Rect insets;                   // empty: the default middle third
    std::vector<float> cols, rows; // expected cuts in points, x left to right, y bottom to top
    size_t quads;
};

class Scale9Geometry : public testsupport::HeadlessEngine, public ::testing::TestWithParam<Case> {
public:
    Scale9Geometry() : HeadlessEngine(400, 400) {
        Director::getInstance()->setDesignResolutionSize(400, 400);
    }
};

using Scale9Look = testsupport::EngineTest;

TEST_P(Scale9Geometry, CornersKeepTheirSizeEdgesAndCentreStretch) {
    const Case& c = GetParam();
    Image img;
    img.width = 30;
    img.height = 60;
    img.rgba.assign(30 * 60 * 4, 255);
    auto tex = Texture2D::createWithImage(img);
    auto s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 30, 60)), c.insets);
    s->setPreferredSize(c.size);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 10);
    runEmptyScene()->addChild(s);
    EXPECT_EQ(s->getContentSize(), c.size);

    RenderQueue q;
    Director::getInstance()->visitScene(q);
    ASSERT_EQ(q.quadCount(), c.quads);
    std::set<float> xs, ys;
    for (const Vertex& v : q.vertices()) {
        xs.insert(v.x - 10);
        ys.insert(400 - v.y - 10); // output rows grow downward
    }
    EXPECT_EQ(std::vector<float>(xs.begin(), xs.end()), c.cols);
    EXPECT_EQ(std::vector<float>(ys.begin(), ys.end()), c.rows);
    // Slices go top row first; the last row's first quad is the bottom-left corner, whose own bottom-left
    // vertex samples the frame's bottom-left texel corner.
    const Vertex& bl = q.vertices()[4 * (c.quads - (c.quads == 9 ? 3 : 2))];
    EXPECT_FLOAT_EQ(bl.u, 0);
    EXPECT_FLOAT_EQ(bl.v, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Scale9Geometry,
    ::testing::Values(
        // Default insets cut the 30 x 60 frame at 10/20 and 20/40.
        Case{Size(100, 200), Rect(), {0, 10, 90, 100}, {0, 20, 180, 200}, 9},
        Case{Size(30, 60), Rect(), {0, 10, 20, 30}, {0, 20, 40, 60}, 9},
        // Insets: 5 px left, 10 px right, 15 px top, 25 px bottom (origin at the frame's top-left).
        Case{Size(200, 100), Rect(5, 15, 15, 20), {0, 5, 190, 200}, {0, 25, 85, 100}, 9},
        // Smaller than both corners: the corners shrink in proportion, the middle vanishes.
        Case{Size(10, 20), Rect(), {0, 5, 10}, {0, 10, 20}, 4}));

TEST_F(Scale9Look, Scale9SpriteIsTintedAndFadedLikeASprite) {
    Image img;
    img.width = img.height = 3;
    img.rgba.assign(36, 255);
    auto s = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(Texture2D::createWithImage(img), Rect(0, 0, 3, 3)));
    s->setColor(Color3B(255, 34, 85));
    s->setOpacity(128);
    engine.runEmptyScene()->addChild(s);
    RenderQueue q;
    Director::getInstance()->visitScene(q);
    ASSERT_GT(q.quadCount(), 0u);
    for (const Vertex& v : q.vertices())
        EXPECT_EQ(v.color, Color4B(255, 34, 85, 128));
    EXPECT_TRUE(Scale9Sprite::create("no-such-panel.png")) << "a missing picture gives an empty node";
}

} // namespace
