// Every name the game looks up must resolve in the shipped assets: frames in the atlases loaded at
// start-up, files on the search paths, decodable sounds, loadable particle files and complete string tables.
#include "engine/backend/AudioDevice.h"
#include "engine/backend/ImageCodec.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// The manifest's quoted names, by section heading.
std::map<std::string, std::vector<std::string>> readManifest() {
    // If the manifest cannot be opened the loop reads nothing and the map comes back empty, which
    // the size checks in the tests then report.
    std::ifstream in(std::string(BRUMBLET_SOURCE_DIR) + "/tests/data/assets-manifest.md");
    std::map<std::string, std::vector<std::string>> sections;
    std::string line, current;
    const std::regex quoted("\"([^\"]+)\"");
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            current = line.substr(3);
            continue;
        }
        // Names count only on lines that start with a dash and a space, so prose and wrapped
        // continuation lines are ignored even when they contain quotes. One such line may hold
        // several names, and each quoted part is added in the order written.
        if (line.rfind("- ", 0) != 0) continue;
        for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it)
            sections[current].push_back((*it)[1]);
    }
    return sections;
}

// Matches by the start of the heading, so a heading may go on after the prefix. The map is sorted
// by name, so if two headings share the prefix the alphabetically first one wins; no match gives
// an empty list.
std::vector<std::string> section(const std::map<std::string, std::vector<std::string>>& m,
                                 const std::string& prefix) {
    for (auto& [name, items] : m)
        if (name.rfind(prefix, 0) == 0) return items;
    return {};
}

class AssetKit : public testsupport::EngineTest {
protected:
    // GoogleTest builds a new fixture object for each test, so each one parses the manifest
    // afresh.
    std::map<std::string, std::vector<std::string>> manifest = readManifest();
};

TEST_F(AssetKit, EveryFrameIsInTheStartUpAtlases) {
    auto atlases = section(manifest, "The fourteen atlases");
    auto frames = section(manifest, "Atlas frames");
    ASSERT_EQ(atlases.size(), 14u);
    // The exact count catches a manifest that was cut short or no longer parses, which would
    // otherwise let the loop below pass over fewer names. Adding or removing a frame means
    // changing this number too.
    ASSERT_EQ(frames.size(), 330u);
    auto* cache = SpriteFrameCache::getInstance();
    for (auto& a : atlases)
        EXPECT_TRUE(cache->addSpriteFramesWithFile(a)) << a;
    for (auto& f : frames) {
        SpriteFrame* frame = cache->getSpriteFrameByName(f);
        // Has to be an assertion that stops the test, as the next line dereferences the frame.
        ASSERT_NE(frame, nullptr) << f;
        EXPECT_GT(frame->getRect().size.width, 0) << f;
    }
}

TEST_F(AssetKit, TheReminderHasItsOwnAtlas) {
    auto items = section(manifest, "The play-time reminder");
    ASSERT_EQ(items.size(), 4u); // plist, texture, two frames
    auto* cache = SpriteFrameCache::getInstance();
    // The items are picked by position, so the order of names in this manifest section matters:
    // the plist first, the texture second, then the two frames.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(items[0]));
    EXPECT_NE(cache->getSpriteFrameByName(items[2]), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName(items[3]), nullptr);
}

TEST_F(AssetKit, ParticleFilesLoadWithTheirTextures) {
    auto effects = section(manifest, "Particle effects");
    ASSERT_EQ(effects.size(), 6u);
    for (auto& e : effects) {
        ValueMap p = readPlistDictionary(e);
        ASSERT_FALSE(p.empty()) << e;
        EXPECT_GT(valueAt(p, "maxParticles").asInt(), 0) << e;
        EXPECT_GT(valueAt(p, "life").asFloat(), 0) << e;
        // The texture's name comes from inside the particle file, so a picture renamed without
        // editing the plist is caught here.
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(valueAt(p, "texture").asString())) << e;
    }
}

TEST_F(AssetKit, EverySoundDecodes) {
    auto sounds = section(manifest, "Sounds and music");
    ASSERT_EQ(sounds.size(), 30u);
    // Decoding needs an open mixer, not speakers: SDL's dummy driver opens anywhere.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The driver variable has to be set before the device is created. Its last argument of 0
    // leaves a driver already chosen in the environment in place.
    auto device = createSdlAudioDevice();
    ASSERT_TRUE(device) << "no SDL audio output";
    for (auto& s : sounds) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(s);
        ASSERT_FALSE(path.empty()) << s;
        // These two tracks are loaded through the music call, the remaining sounds through the
        // effect call.
        if (s == "bgSound.mp3" || s == "menu.mp3")
            EXPECT_TRUE(device->preloadMusic(path)) << s;
        else
            EXPECT_TRUE(device->preloadEffect(path)) << s;
    }
}

TEST_F(AssetKit, BothStringTablesHoldEveryKey) {
    std::vector<std::string> keys = {"NewAcheTitle",
                                     "Ache0Wenzi",
                                     "AChe1Wenzi1",
                                     "AChe1Wenzi2",
                                     "Ache7Wenzi",
                                     "Ache11Wenzi1",
                                     "Ache11Wenzi2",
                                     "Ache13Wenzi1",
                                     "Ache13Wenzi2",
                                     "NoFinish",
                                     "Score",
                                     "BestScore",
                                     "shareEndwenzi",
                                     "Sounds",
                                     "SoundsEffect",
                                     "Open",
                                     "Off",
                                     "CareAbout",
                                     "Help",
                                     "ReLifeTitle",
                                     "ReLifeWenZi",
                                     "Relife",
                                     "NoLife",
                                     "shareHelpwenzi",
                                     "GetSpriteTitle",
                                     "GetSpriteTitle1",
                                     "Share",
                                     "shareGetSpritewenzi"};
    // Adds Ache0 to Ache18, 19 names on top of the 28 listed, so each table is checked for 47
    // keys.
    for (int i = 0; i <= 18; ++i)
        keys.push_back("Ache" + std::to_string(i));
    for (auto& table : section(manifest, "String tables")) {
        ValueMap t = readPlistDictionary(table);
        ASSERT_FALSE(t.empty()) << table;
        for (auto& k : keys)
            EXPECT_FALSE(valueAt(t, k).asString().empty()) << table << ": " << k;
        // The share text takes the score as its only number.
        const std::string share = valueAt(t, "shareEndwenzi").asString();
        EXPECT_NE(share.find("%d"), std::string::npos) << table;
        // First and last percent sign at the same position means there is exactly one, so a second
        // placeholder or an escaped "%%" fails.
        EXPECT_EQ(share.find('%'), share.rfind('%')) << table;
    }
}

} // namespace

namespace {

TEST_F(AssetKit, TheScene6StairsAreSeparateStepsSoTheirWipeNeverShowsACutOutline) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("scene5.plist"));
    SpriteFrame* stairs = SpriteFrameCache::getInstance()->getSpriteFrameByName("bg6_louti.png");
    ASSERT_TRUE(stairs);
    // The frame gives only a rectangle, so the texture itself is decoded to look at its pixels.
    auto bytes = FileUtils::getInstance()->getContents("scene5.png");
    ASSERT_TRUE(bytes);
    const Image atlas = decodeImage(*bytes);
    ASSERT_FALSE(atlas.empty());
    const Rect r = stairs->getRect();
    // Count the runs of columns that hold anything: one per step, with clear columns between them.
    int runs = 0;
    bool inside = false;
    for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
        bool drawn = false;
        // Alpha of 8 or less out of 255 counts as clear, so faint edge pixels do not join two
        // steps. The scan of a column stops at its first drawn pixel.
        for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height) && !drawn; ++y)
            drawn = atlas.pixel(x, y)[3] > 8;
        // Counts a run where it begins: columns clear, drawn, drawn, clear, drawn give 2. A step
        // that touches the right edge of the frame is therefore counted without any closing work
        // after the loop.
        if (drawn && !inside) ++runs;
        inside = drawn;
    }
    EXPECT_EQ(runs, 7);
}

} // namespace
