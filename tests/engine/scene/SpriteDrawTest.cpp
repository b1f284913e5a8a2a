#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A 2 x 2 picture: red, green on top; blue, white below.
Ptr<Texture2D> quadrants() {
    Image img;
    img.width = img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return Texture2D::createWithImage(img);
}

class SpriteDraw : public testsupport::HeadlessEngine, public ::testing::Test {
public:
    SpriteDraw() : HeadlessEngine(100, 100) {}
    /// The colour drawn at a world point.
    const uint8_t* at(const Image& img, Vec2 world) {
        AffineTransform p = Director::getInstance()->getProjection();
        Vec2 px = p.apply(world);
        return img.pixel(int(px.x), int(px.y));
    }
};

TEST_F(SpriteDraw, UprightFlippedAndTinted) {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(100, 100);
    Scene* scene = runEmptyScene();
    auto tex = quadrants();
    auto plain = Sprite::createWithTexture(tex);
    plain->setScale(10);
    plain->setPosition(20, 80);
    scene->addChild(plain);
    auto flipped = Sprite::createWithTexture(tex);
    flipped->setScale(10);
    flipped->setFlippedX(true);
    flipped->setPosition(80, 80);
    scene->addChild(flipped);
    auto tinted = Sprite::createWithTexture(tex);
    tinted->setScale(10);
    tinted->setColor(Color3B(255, 0, 0));
    tinted->setPosition(20, 20);
    scene->addChild(tinted);
    Image img = d->captureScreen();
    ASSERT_FALSE(img.empty());
    // Top-left quadrant of the picture is red, on screen too (row 0 of the texture is its top).
    EXPECT_GT(at(img, {15, 85})[0], 200);
    EXPECT_LT(at(img, {15, 85})[1], 50);
    EXPECT_GT(at(img, {15, 75})[2], 200); // bottom-left: blue
    // Flipped in x: the top-left shows green.
    EXPECT_GT(at(img, {75, 85})[1], 200);
    // Tinted red: the white quadrant turns red, the green one black.
    const uint8_t* w = at(img, {25, 15});
    EXPECT_GT(w[0], 200);
    EXPECT_LT(w[1], 50);
    EXPECT_LT(at(img, {25, 25})[1], 50);
}

TEST_F(SpriteDraw, NeighboursSharingATextureShareADrawCall) {
    Scene* scene = runEmptyScene();
    auto tex = quadrants();
    for (int i = 0; i < 50; ++i)
        scene->addChild(Sprite::createWithTexture(tex));
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128)));
    scene->addChild(Sprite::createWithTexture(tex));
    RenderQueue q;
    Director::getInstance()->visitScene(q);
    EXPECT_EQ(q.quadCount(), 52u);
    EXPECT_EQ(q.batchCount(), 3u);
}

TEST_F(SpriteDraw, MissingFrameGivesAnEmptySpriteNotACrash) {
    auto s = Sprite::createWithSpriteFrameName("no-such-frame.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    auto f = Sprite::create("no-such-file.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getTexture(), nullptr);
}

// A large turned sprite from far inside a big atlas, as a dialog's rotating burst on a tall phone: every
// pixel drawn comes from its own frame, never from the atlas around it.
class LargeTurnedSprite : public testsupport::HeadlessEngine, public ::testing::Test {
public:
    LargeTurnedSprite() : HeadlessEngine(1000, 1000) {}
};

TEST_F(LargeTurnedSprite, ShowsNothingOfTheFramesAroundIt) {
    constexpr int kSide = 2048, kFrameAt = 1500, kFrameSide = 500;
    Image atlas;
    atlas.width = atlas.height = kSide;
    atlas.rgba.resize(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool inside = x >= kFrameAt && y >= kFrameAt;
            uint8_t* p = &atlas.rgba[(size_t(y) * kSide + x) * 4];
            p[0] = inside ? 0 : 255; // red around the frame, green inside
            p[1] = inside ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(1000, 1000);
    Scene* scene = runEmptyScene();
    auto frame = SpriteFrame::create(Texture2D::createWithImage(atlas).get(),
                                     Rect(kFrameAt, kFrameAt, kFrameSide, kFrameSide));
    for (float degrees : {7.0f, 30.0f, 83.0f, 135.0f}) {
        auto burst = Sprite::createWithSpriteFrame(frame.get());
        burst->setScale(1.6f);
        burst->setRotation(degrees);
        burst->setPosition(500, 500);
        scene->addChild(burst);
        Image img = d->captureScreen();
        ASSERT_FALSE(img.empty());
        int red = 0, green = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* p = img.pixel(x, y);
                red += p[0] > 128 && p[1] < 128;
                green += p[1] > 128 && p[0] < 128;
            }
        EXPECT_EQ(red, 0) << "turned by " << degrees;
        EXPECT_GT(green, 600 * 600) << "turned by " << degrees;
        burst->removeFromParent();
    }
}

} // namespace
