// A stretched, screen-sized panel drawn into a render texture (as the pause screen captures a run) must
// come out whole, and drawing it must stay inside the texture's memory.
#include "engine/runtime/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(RenderTextureScale9, AScreenSizedPanelCapturesWhole) {
    testsupport::HeadlessEngine e;
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("scene1A.plist"));
    Scene* scene = e.runEmptyScene();
    const Size vs = Director::getInstance()->getVisibleSize();
    auto panel = Scale9Sprite::create("bg1.jpg");
    ASSERT_TRUE(panel);
    panel->setPreferredSize(vs);
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(0, -300.4f);
    panel->setColor(Color3B(207, 253, 242));
    scene->addChild(panel);
    auto rt = RenderTexture::create(int(vs.width), int(vs.height));
    ASSERT_TRUE(rt);
    rt->begin();
    rt->drawNode(scene);
    rt->end();
    Image img = rt->newImage();
    ASSERT_FALSE(img.empty());
    // Upright image: the panel covers all but the top 300 rows; probe the middle column of each row.
    int unpainted = 0;
    for (int row = 305; row < img.height - 2; ++row)
        if (img.pixel(img.width / 2, row)[3] < 200) ++unpainted;
    EXPECT_EQ(unpainted, 0);
    EXPECT_LT(img.pixel(img.width / 2, 100)[3], 10);
}

} // namespace
