// A headless run that writes no frame leaves its pictures undecoded until something draws: whatever
// reads their sizes before must see the decoded sizes, and the first frame drawn must be the very frame
// decoding at once gives.
#include "app/AppDelegate.h"
#include "engine/backend/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

// The next engine of this process decodes at once again, whatever a test left set.
struct DecodeWhenDrawn {
    explicit DecodeWhenDrawn(bool on) { TextureCache::getInstance()->setDecodeWhenDrawn(on); }
    ~DecodeWhenDrawn() { TextureCache::getInstance()->setDecodeWhenDrawn(false); }
    DecodeWhenDrawn(const DecodeWhenDrawn&) = delete;
    DecodeWhenDrawn& operator=(const DecodeWhenDrawn&) = delete;
};

std::vector<std::string> atlasTextures() {
    std::vector<std::string> out;
    for (const auto& plist : AppDelegate::atlasFiles())
        out.push_back(plist.substr(0, plist.rfind('.')) + ".png");
    return out;
}

size_t colouredPixels(const Image& img) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        n += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2] > 0;
    return n;
}

struct Drawn {
    std::map<std::string, std::pair<int, int>> sizes;
    size_t frames = 0;
    Image screen;
    Image target;
};

// Every atlas whole, shrunk into a grid, drawn on the screen and into a render texture.
Drawn loadAndDraw(bool whenDrawn) {
    DecodeWhenDrawn mode(whenDrawn);
    testsupport::HeadlessEngine engine(180, 320);
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(AppDelegate::atlasFiles()));
    Drawn d;
    d.frames = SpriteFrameCache::getInstance()->frameCount();
    auto scene = Scene::create();
    auto grid = Node::create();
    scene->addChild(grid);
    int k = 0;
    for (const std::string& file : atlasTextures()) {
        Texture2D* t = cache->getTextureForKey(file);
        if (!t) {
            ADD_FAILURE() << file;
            continue;
        }
        d.sizes[file] = {t->getPixelsWide(), t->getPixelsHigh()};
        if (whenDrawn) {
            EXPECT_EQ(t->getHandle(), nullptr) << file << " was decoded before any draw";
        }
        auto s = Sprite::createWithTexture(t);
        s->setScale(150.0f / float(std::max(t->getPixelsWide(), t->getPixelsHigh())));
        s->setPosition(Vec2(90.0f + float(k % 4) * 160.0f, 100.0f + float(k / 4) * 250.0f));
        grid->addChild(s);
        ++k;
    }
    EXPECT_EQ(cache->waitingCount(), whenDrawn ? atlasTextures().size() : 0u);
    auto rt = RenderTexture::create(180, 320);
    EXPECT_TRUE(rt);
    if (rt) {
        rt->captureNode(grid);
        d.target = rt->newImage();
    }
    EXPECT_EQ(cache->waitingCount(), 0u) << "drawing into a render texture decodes what waits";
    Director::getInstance()->runWithScene(scene);
    engine.step();
    d.screen = Director::getInstance()->captureScreen();
    return d;
}

TEST(DecodeWhenDrawn, SizesComeFromTheHeaderAndTheFirstFramesEqualDecodingAtOnce) {
    const Drawn atOnce = loadAndDraw(false);
    const Drawn whenDrawn = loadAndDraw(true);
    EXPECT_EQ(whenDrawn.sizes, atOnce.sizes);
    EXPECT_EQ(whenDrawn.sizes.size(), atlasTextures().size());
    EXPECT_EQ(whenDrawn.frames, atOnce.frames);
    ASSERT_FALSE(atOnce.screen.empty());
    ASSERT_FALSE(atOnce.target.empty());
    // Both pictures show the atlases, not an empty frame.
    EXPECT_GT(colouredPixels(atOnce.screen), atOnce.screen.rgba.size() / 4 / 20);
    EXPECT_GT(colouredPixels(atOnce.target), atOnce.target.rgba.size() / 4 / 20);
    EXPECT_EQ(whenDrawn.screen.rgba, atOnce.screen.rgba);
    EXPECT_EQ(whenDrawn.target.rgba, atOnce.target.rgba);
}

// The header is all that is read before the draw; bytes damaged after it are found only then, and the
// picture then shows nothing rather than its quads' bare colour.
TEST(DecodeWhenDrawn, APictureDamagedPastItsHeaderDrawsNothing) {
    namespace fs = std::filesystem;
    DecodeWhenDrawn mode(true);
    testsupport::HeadlessEngine engine(64, 64);
    Director::getInstance()->setDesignResolutionSize(64, 64);
    auto bytes = FileUtils::getInstance()->getContents("allSprite.png");
    ASSERT_TRUE(bytes);
    // The first image data chunk overwritten, its length, type and checksum left in place.
    std::string damaged = *bytes;
    const size_t idat = damaged.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    ASSERT_GE(idat, 4u);
    size_t length = 0;
    for (size_t i = idat - 4; i < idat; ++i)
        length = length << 8 | uint8_t(damaged[i]);
    ASSERT_LE(idat + 8 + length, damaged.size());
    damaged.replace(idat + 4, length, length, '\x5a');
    const fs::path dir = engine.writableDir() + "pictures";
    fs::create_directories(dir);
    std::ofstream(dir / "damaged.png", std::ios::binary) << damaged;
    FileUtils::getInstance()->setSearchPaths({dir.string()});

    Texture2D* t = TextureCache::getInstance()->addImage("damaged.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 228);
    auto scene = Scene::create();
    auto s = Sprite::createWithTexture(t);
    s->setScale(64.0f / 228.0f);
    s->setPosition(Vec2(32, 32));
    scene->addChild(s);
    Director::getInstance()->runWithScene(scene);
    engine.step();
    const Image shot = Director::getInstance()->captureScreen();
    ASSERT_EQ(shot.width, 64);
    EXPECT_NE(t->getHandle(), nullptr);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            ASSERT_EQ(shot.pixel(x, y)[0] + shot.pixel(x, y)[1] + shot.pixel(x, y)[2], 0) << x << "," << y;
}

// Which headless runs wait for a draw: those that write no frame, decided before the application is made
// (it may start decoding at once).
TEST(DecodeWhenDrawn, OnlyAHeadlessRunThatWritesNoFrameWaits) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("brumblet-decode-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "taps.txt") << "5 tap 0.5 0.5\n";
    std::ofstream(dir / "shot.txt") << "5 tap 0.5 0.5\n9 screenshot " << (dir / "x.png").string() << "\n";
    struct Case {
        const char* what;
        const char* script;
        const char* screenshot;
        bool waits;
    } cases[] = {
        {"taps only", "taps.txt", "", true},
        {"no script", "", "", true},
        {"a screenshot in the script", "shot.txt", "", false},
        {"a screenshot at the end", "taps.txt", "end.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions o;
        o.headless = true;
        if (*c.script) o.scriptFile = (dir / c.script).string();
        if (*c.screenshot) o.screenshotFile = (dir / c.screenshot).string();
        DecodeWhenDrawn reset(false);
        ASSERT_TRUE(startPlatform(o));
        {
            testsupport::HeadlessEngine engine;
            ASSERT_NE(TextureCache::getInstance()->addImage("allSprite.png"), nullptr);
            EXPECT_EQ(TextureCache::getInstance()->waitingCount(), c.waits ? 1u : 0u);
        }
        shutdownPlatform();
    }
    fs::remove_all(dir);
}

} // namespace
