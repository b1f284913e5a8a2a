/*
 * Saves a sprite through the platform layer and decodes the PNG found in the writable directory,
 * to check its size, orientation and coverage. The fixture supplies a headless engine with a scene
 * and that directory. A refused save shows in two ways, a false result and no file.
 */
#include "platform/QPlatform.h"

#include "engine/backend/ImageCodec.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using testsupport::EngineTest;

class QPlatformSaveTest : public EngineTest {};

TEST_F(QPlatformSaveTest, SaveWritesThePictureAtContentSizeAndKeepsTheAnchor) {
    // 30 x 20 opaque red with a blue top-left pixel, to see the picture upright and whole.
    engine::Image img;
    img.width = 30;
    img.height = 20;
    // Zero fill leaves green and blue at 0, so the loop sets just red and alpha.
    img.rgba.assign(30 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            uint8_t* px = img.pixel(x, y);
            px[0] = 255;
            px[3] = 255;
        }
    img.pixel(0, 0)[0] = 0;
    img.pixel(0, 0)[2] = 255;
    auto texture = engine::Texture2D::createWithImage(img);
    ASSERT_TRUE(texture);
    auto sprite = engine::Sprite::createWithTexture(texture.get());
    engine::Scene* scene = engine.runEmptyScene();
    scene->addChild(sprite.get());
    // A centred anchor would shift or cut the picture if the save ignored it; anchor and parent
    // must be unchanged afterwards.
    sprite->setAnchorPoint({0.5f, 0.5f});

    ASSERT_TRUE(QPlatform::save(sprite.get()));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getParent(), scene);

    std::ifstream in(engine.writableDir() + "screenshoot.png", std::ios::binary);
    ASSERT_TRUE(in);
    // The empty second iterator marks the end of the stream.
    engine::Image saved = engine::decodeImage({std::istreambuf_iterator<char>(in), {}});
    ASSERT_EQ(saved.width, 30);
    ASSERT_EQ(saved.height, 20);
    const uint8_t* corner = saved.pixel(0, 0);
    EXPECT_EQ(corner[2], 255) << "top-left stays top-left";
    const uint8_t* far = saved.pixel(29, 19);
    EXPECT_EQ(far[0], 255);
    EXPECT_EQ(far[3], 255) << "the whole content rectangle is drawn";
}

TEST_F(QPlatformSaveTest, SaveOfNothingOrAnEmptyNodeWritesNothing) {
    EXPECT_FALSE(QPlatform::save(nullptr));
    auto empty = engine::Node::create();
    EXPECT_FALSE(QPlatform::save(empty.get()));
    std::ifstream in(engine.writableDir() + "screenshoot.png");
    EXPECT_FALSE(in);
}
