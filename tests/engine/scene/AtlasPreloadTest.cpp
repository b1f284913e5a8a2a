// Loading several atlases at once decodes their textures in parallel; the result must be exactly what
// loading them one by one gives, and a bad entry must not stop the others.
#include "app/AppDelegate.h"
#include "engine/backend/RenderBackend.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using namespace engine;

struct Loaded {
    size_t frames = 0;
    size_t textureBytes = 0;
    std::map<std::string, std::pair<int, int>> sizes;
};

Loaded snapshot(const std::vector<std::string>& textures) {
    Loaded l;
    l.frames = SpriteFrameCache::getInstance()->frameCount();
    l.textureBytes = TextureCache::getInstance()->totalBytes();
    for (const auto& t : textures)
        if (Texture2D* tex = TextureCache::getInstance()->getTextureForKey(t))
            l.sizes[t] = {tex->getPixelsWide(), tex->getPixelsHigh()};
    return l;
}

std::vector<std::string> atlasTextures() {
    std::vector<std::string> out;
    for (const auto& plist : AppDelegate::atlasFiles())
        out.push_back(plist.substr(0, plist.rfind('.')) + ".png");
    return out;
}

TEST(AtlasPreload, ManyAtOnceEqualsOneByOne) {
    Loaded oneByOne;
    {
        testsupport::HeadlessEngine engine;
        for (const auto& plist : AppDelegate::atlasFiles())
            ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) << plist;
        oneByOne = snapshot(atlasTextures());
    }
    // At once, and at once after their decoding was started ahead (as the game does before its window).
    for (bool prefetched : {false, true}) {
        SCOPED_TRACE(prefetched ? "prefetched" : "at once");
        testsupport::HeadlessEngine engine;
        if (prefetched) SpriteFrameCache::getInstance()->prefetchAtlases(AppDelegate::atlasFiles());
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(AppDelegate::atlasFiles()));
        const Loaded together = snapshot(atlasTextures());
        EXPECT_EQ(together.frames, oneByOne.frames);
        EXPECT_EQ(together.textureBytes, oneByOne.textureBytes);
        EXPECT_EQ(together.sizes, oneByOne.sizes);
        EXPECT_EQ(together.sizes.size(), AppDelegate::atlasFiles().size());
        for (const auto& plist : AppDelegate::atlasFiles())
            EXPECT_TRUE(SpriteFrameCache::getInstance()->isAtlasLoaded(plist)) << plist;
    }
}

// The game starts decoding before its window exists; making the window must not throw that work away.
// The files are gone once read, so only the prefetched bytes can give the atlas its frames.
TEST(AtlasPreload, APrefetchOutlivesTheBackendInstalledAfterIt) {
    namespace fs = std::filesystem;
    testsupport::HeadlessEngine engine;
    const fs::path dir = engine.writableDir() + "atlas";
    fs::create_directories(dir);
    for (const char* f : {"allSprite.plist", "allSprite.png"})
        fs::copy_file(fs::path(BRUMBLET_ASSET_DIR) / "res" / f, dir / f);
    FileUtils::getInstance()->setSearchPaths({dir.string()});
    SpriteFrameCache::getInstance()->prefetchAtlases({"allSprite.plist"});
    fs::remove_all(dir);
    Director::getInstance()->setRenderBackend(createOffscreenBackend(720, 1280));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFiles({"allSprite.plist"}));
    Texture2D* t = TextureCache::getInstance()->getTextureForKey("allSprite.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 228);
    EXPECT_GT(SpriteFrameCache::getInstance()->frameCount(), 0u);
}

TEST(AtlasPreload, AMissingImageIsSkippedAndTheRestLoad) {
    testsupport::HeadlessEngine engine;
    TextureCache::getInstance()->preloadImages({"no-such-picture.png", "allSprite.png", "allSprite.png"});
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("no-such-picture.png"), nullptr);
    Texture2D* t = TextureCache::getInstance()->getTextureForKey("allSprite.png");
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->getPixelsWide(), 0);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFiles({"no-such-atlas.plist"}));
}

} // namespace
