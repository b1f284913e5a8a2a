/*
 * Captures a two-coloured card into a render texture and checks which way up it comes out, both in
 * saved PNG and JPEG files that are decoded again and in sprites drawn to a captured screen. Red
 * marks the bottom half and blue the top, so one pixel from each half tells the orientation. The
 * engine and the design resolution are both 100 x 100, so a world point and its output pixel
 * differ only in the direction of y. Saving must also refuse names that point outside the writable
 * directory or into a folder below it.
 */
#include "engine/scene/RenderTexture.h"
#include "engine/backend/ImageCodec.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

class RenderTextureTest : public testsupport::HeadlessEngine, public ::testing::Test {
public:
    RenderTextureTest() : HeadlessEngine(100, 100) {
        Director::getInstance()->setDesignResolutionSize(100, 100);
    }

    /// A 60 x 40 card: red lower half, blue upper half, with its anchor in the middle.
    Ptr<Node> card() {
        auto n = Node::create();
        n->setContentSize(Size(60, 40));
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        auto red = LayerColor::create(Color4B(255, 0, 0, 255), 60, 20);
        auto blue = LayerColor::create(Color4B(0, 0, 255, 255), 60, 20);
        // Children are placed from the card's bottom-left corner, so blue covers y 20 to 40, above
        // red's 0 to 20.
        blue->setPosition(0, 20);
        n->addChild(red);
        n->addChild(blue);
        return n;
    }
    // Thresholds instead of exact values, because JPEG compression shifts the colours a little.
    static bool isBlue(const uint8_t* p) { return p[2] > 200 && p[0] < 50; }
    static bool isRed(const uint8_t* p) { return p[0] > 200 && p[2] < 50; }
};

TEST_F(RenderTextureTest, SavedFilesAreUprightAndOfTheTextureSize) {
    auto rt = RenderTexture::create(60, 40);
    ASSERT_TRUE(rt);
    auto node = card();
    // The card stands at 0, 0 with a centred anchor, so drawn as it stands only its upper right
    // quarter would fall inside the 60 x 40 texture.
    rt->captureNode(node);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f)) << "the anchor is put back after the capture";

    ASSERT_TRUE(rt->saveToFile("card.png"));
    auto bytes = FileUtils::getInstance()->getContents(writableDir() + "card.png");
    ASSERT_TRUE(bytes);
    Image png = decodeImage(*bytes);
    ASSERT_EQ(png.width, 60);
    ASSERT_EQ(png.height, 40);
    EXPECT_TRUE(isBlue(png.pixel(30, 5))) << "top of the file is the top of the card";
    EXPECT_TRUE(isRed(png.pixel(30, 35)));
    EXPECT_EQ(png.pixel(30, 5)[3], 255);

    ASSERT_TRUE(rt->saveToFile("card.jpg"));
    bytes = FileUtils::getInstance()->getContents(writableDir() + "card.jpg");
    ASSERT_TRUE(bytes);
    Image jpg = decodeImage(*bytes);
    EXPECT_EQ(jpg.width, 60);
    EXPECT_TRUE(isBlue(jpg.pixel(30, 5)));
    EXPECT_TRUE(isRed(jpg.pixel(30, 35)));
}

TEST_F(RenderTextureTest, TextureIsBottomUpSoItsSpriteIsFlippedToLookUpright) {
    auto rt = RenderTexture::create(60, 40);
    ASSERT_TRUE(rt);
    rt->captureNode(card());
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    Scene* scene = runEmptyScene();
    // Unflipped on the left, the render texture's own (flipped) sprite on the right.
    auto plain = Sprite::createWithTexture(rt->getTexture());
    plain->setPosition(30, 75);
    scene->addChild(plain);
    // Centred here, the 60 x 40 picture covers world y 5 to 45, so the two rows read below, 65 and
    // 85, fall in its upper and lower halves.
    rt->setPosition(50, 25);
    scene->addChild(rt);
    Image shot = Director::getInstance()->captureScreen();
    // Output rows grow downward: world y 85 is row 15, world y 35 is row 65.
    EXPECT_TRUE(isRed(shot.pixel(30, 15))) << "a plain sprite of the texture is upside down";
    EXPECT_TRUE(isBlue(shot.pixel(50, 65))) << "the flipped sprite shows the top on top";
    EXPECT_TRUE(isRed(shot.pixel(50, 85)));
}

TEST_F(RenderTextureTest, RefusesNamesOutsideTheWritableDirectory) {
    auto rt = RenderTexture::create(8, 8);
    ASSERT_TRUE(rt);
    EXPECT_FALSE(rt->saveToFile("../escape.png"));
    EXPECT_FALSE(rt->saveToFile("sub/inner.png"));
    // The return value alone would not show that nothing was written, so the disk is checked too.
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "../escape.png"));
    EXPECT_FALSE(RenderTexture::create(0, 10));
}

} // namespace
