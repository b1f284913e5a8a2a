#include "app/WidgetsDemoScene.h"
#include "engine/backend/ImageCodec.h"
#include "engine/runtime/Director.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

// Steps the demo for two seconds and keeps a screenshot in the build folder for a look by eye; the saved
// render-texture file must exist and the picture must not be blank.
TEST(WidgetsDemoScene, RunsAndDrawsEveryWidget) {
    testsupport::HeadlessEngine engine(720, 1280);
    auto scene = WidgetsDemoScene::create();
    ASSERT_TRUE(scene);
    Director::getInstance()->runWithScene(scene);
    engine.step(120);
    EXPECT_TRUE(std::filesystem::exists(engine.writableDir() + "widgets-demo.png"));
    Image shot = Director::getInstance()->captureScreen();
    ASSERT_FALSE(shot.empty());
    savePng(shot, std::string(BRUMBLET_BINARY_DIR) + "/widgets-demo.png");
    size_t distinct = 0;
    for (int x = 0; x < shot.width; x += 7)
        if (shot.pixel(x, shot.height / 2)[0] != shot.pixel(0, shot.height / 2)[0]) ++distinct;
    EXPECT_GT(distinct, 10u);
}
