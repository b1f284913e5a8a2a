// Files the engine reads are outside input: damaged or hostile numbers and bytes must give a sane result
// and a log line, never undefined behaviour, a runaway allocation or a picture drawn anywhere.
#include "engine/backend/ImageCodec.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextLayout.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "support/HeadlessEngine.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;

namespace {

// Gives each test a running empty scene and helpers that put damaged files on disk, so the loaders
// go through their normal file path. `scene` is initialised from the base class's engine, which is
// already constructed by then.
class OutsideInputTest : public testsupport::EngineTest {
protected:
    // Returns the full path. The temporary stream closes at the end of its statement, so the bytes
    // are on disk before a loader opens the file; binary mode keeps them unaltered.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = engine.writableDir() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The dict body goes in as is, without escaping, so callers pass ready-made XML.
    static std::string plist(const std::string& dict) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + dict + "</dict></plist>";
    }
    // The result is dereferenced unchecked, so `name` must be an asset that exists.
    static std::string asset(const std::string& name) { return *FileUtils::getInstance()->getContents(name); }
    Scene* scene = engine.runEmptyScene();
};

TEST_F(OutsideInputTest, ParticleNumbersAreBoundedAndNeverReachTheQuadsAsNaN) {
    // Used as a start colour and as an end colour variance, so the non-finite channels enter both
    // directly and through the random spread.
    const std::string nanColour =
        "<array><real>nan</real><real>1</real><real>-inf</real><real>1</real></array>";
    const std::string file =
        write("wild.plist", plist("<key>maxParticles</key><integer>2000000000</integer>"
                                  "<key>emissionRate</key><real>1e30</real><key>life</key><real>2</real>"
                                  "<key>startSize</key><real>10</real><key>endSize</key><real>2e11</real>"
                                  "<key>angle</key><real>inf</real><key>speed</key><real>nan</real>"
                                  "<key>startSpin</key><real>1e38</real><key>endSpin</key><real>-1e38</real>"
                                  "<key>startColor</key>" +
                                  nanColour + "<key>endColorVariance</key>" + nanColour));
    auto ps = ParticleSystem::create(file);
    EXPECT_LE(ps->getTotalParticles(), 10000) << "a file must not reserve gigabytes";
    scene->addChild(ps);
    ps->setPosition(300, 500);
    engine.step(30);
    // Without a live particle the loops below would pass without checking anything. A life of 2
    // seconds outlasts the 30 steps, which are half a second.
    ASSERT_GT(ps->getParticleCount(), 0u);
    RenderQueue q;
    Director::getInstance()->visitScene(q);
    ASSERT_FALSE(q.vertices().empty());
    for (const Vertex& v : q.vertices()) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << v.x << "," << v.y;
        // An end size of 2e11 taken literally would push corners far past this limit within those
        // steps.
        ASSERT_LT(std::fabs(v.x) + std::fabs(v.y), 1e5f) << "sizes are bounded";
    }
    // Written as a range test that must hold, so NaN fails too: both of its comparisons are false.
    for (const ParticleSystem::Particle& p : ps->getParticles())
        for (float c : {p.color.r, p.color.g, p.color.b, p.color.a})
            ASSERT_TRUE(c >= 0 && c <= 1) << c;
}

TEST_F(OutsideInputTest, AtlasFramesOffTheirTextureAreLeftOutAndNamed) {
    // Builds a 4x4 frame entry. The coordinates are strings so that "nan" and "1e30" reach the
    // parser as written.
    auto frame = [](const std::string& name, const std::string& x, const std::string& y) {
        return "<key>" + name + "</key><dict><key>x</key><real>" + x + "</real><key>y</key><real>" + y +
               "</real><key>width</key><real>4</real><key>height</key><real>4</real></dict>";
    };
    const std::string file = write(
        "odd.plist", plist("<key>frames</key><dict>" + frame("good", "0", "0") + frame("left", "-2", "0") +
                           frame("nan", "nan", "0") + frame("far", "0", "1e30") +
                           "</dict><key>metadata</key><dict><key>textureFileName</key>"
                           "<string>particle_star.png</string></dict>"));
    // Capture has to start before the load, since the complaints are written while the file is
    // read.
    testing::internal::CaptureStderr();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
    const std::string log = testing::internal::GetCapturedStderr();
    // One bad entry must not cost the whole atlas: the sound frame in the same file still loads.
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("good"), nullptr);
    for (const char* bad : {"left", "nan", "far"}) {
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(bad), nullptr) << bad;
        EXPECT_NE(log.find(file + ": frame " + bad), std::string::npos) << log;
    }
    SpriteFrameCache::getInstance()->removeAll();
}

TEST_F(OutsideInputTest, OnlyPngAndJpegOfSaneSizeAreDecoded) {
    // The intact file must decode first, otherwise the rejections of its altered copies below
    // would prove nothing.
    const std::string png = asset("particle_star.png");
    EXPECT_FALSE(decodeImage(png).empty());
    Image small;
    small.width = 3, small.height = 2;
    small.rgba.assign(3 * 2 * 4, 200);
    ASSERT_TRUE(saveJpg(small, engine.writableDir() + "small.jpg"));
    std::ifstream jpg(engine.writableDir() + "small.jpg", std::ios::binary);
    std::ostringstream jpgBytes;
    jpgBytes << jpg.rdbuf();
    // Only the size is compared, because JPEG is lossy and the pixel values need not come back
    // exactly.
    const Image fromJpeg = decodeImage(jpgBytes.str());
    EXPECT_EQ(fromJpeg.width, 3);
    EXPECT_EQ(fromJpeg.height, 2);

    // Overwrites the size in a copy of the PNG. Width sits at byte 16 and height at byte 20, after
    // the 8-byte signature and the chunk's length and type, both big-endian: 100000 is stored as
    // 00 01 86 A0.
    auto withSize = [&](uint32_t w, uint32_t h) {
        std::string b = png;
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = char(w >> (24 - 8 * i));
            b[20 + i] = char(h >> (24 - 8 * i));
        }
        return b;
    };
    const std::string svg = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                            "height=\"8\"><rect width=\"8\" height=\"8\"/></svg>";
    // The explicit length 14 keeps the zero byte inside the literal; built from the pointer alone,
    // the string would stop before it.
    const std::string xcf = std::string("gimp xcf v011\0", 14) + std::string(64, '\0');
    const std::string bmp = "BM" + std::string(60, '\0');
    // A chunk that claims more bytes than the file holds (found by fuzzing: minutes of inflating garbage).
    std::string overlong = png.substr(0, png.find("IDAT") + 40);
    // A PNG chunk's length is the four bytes before its type. These claim 0x3B000135, about 990
    // million bytes, while the cut above leaves only 36 bytes of data after the tag.
    for (int i = 0; i < 4; ++i)
        overlong[overlong.find("IDAT") - 4 + i] = "\x3b\x00\x01\x35"[i];
    for (const std::string& bad : {svg, xcf, bmp, withSize(0, 32), withSize(100000, 8),
                                   png.substr(0, png.size() / 2), overlong, std::string()})
        EXPECT_TRUE(decodeImage(bad).empty()) << bad.substr(0, 16);
}

TEST_F(OutsideInputTest, LineBreakingShowsBrokenBytesAsReplacementCharacters) {
    // Ten units per byte, not per character, so a replacement character, three bytes long, counts
    // as 30.
    const auto width = [](const std::string& s) { return int(s.size()) * 10; };
    const std::string broken = "a\xC0 b\xE4\xB8 c\xFF";
    // A limit of 0 means no wrapping, so the whole text comes back as one line. The cut-off
    // sequence E4 B8 gives one replacement character, not one per byte.
    const std::vector<std::string> lines = breakLines(broken, 0, width);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "a\xEF\xBF\xBD b\xEF\xBF\xBD c\xEF\xBF\xBD");
    // "a" plus a replacement is 40 wide and fits in 60; adding a space and the next word makes 90,
    // so each word gets its own line and the space at the break is dropped.
    const std::vector<std::string> wrapped = breakLines(broken, 60, width);
    std::string joined;
    for (const std::string& l : wrapped)
        joined += l + "|";
    EXPECT_EQ(joined, "a\xEF\xBF\xBD|b\xEF\xBF\xBD|c\xEF\xBF\xBD|")
        << "the space after a broken byte survives";
    EXPECT_TRUE(isValidUtf8("plain, 中文"));
    // These three bytes follow the bit pattern of UTF-8 but spell U+D800, which is reserved for
    // UTF-16 pairs. C0 AF likewise spells "/" in two bytes where one suffices; both must be
    // refused.
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")) << "a surrogate";
    EXPECT_FALSE(isValidUtf8("\xC0\xAF")) << "an overlong slash";
}

} // namespace
