// Pictures the game writes (screenshots, shared cards) come back pixel for pixel, alpha included, and an
// image whose pixels do not fill its size is refused rather than read past its end.
#include "engine/backend/ImageCodec.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace engine;

TEST(PngRoundTrip, EveryPixelComesBackAndShortPixelsAreRefused) {
    testsupport::HeadlessEngine engine;
    // An odd width, so a row is not a multiple of eight bytes; every channel different.
    Image img;
    img.width = 7;
    img.height = 3;
    for (int i = 0; i < img.width * img.height * 4; ++i)
        img.rgba.push_back(static_cast<uint8_t>(i * 37 + 11));
    const std::string path = engine.writableDir() + "round.png";
    ASSERT_TRUE(savePng(img, path));
    std::ifstream in(path, std::ios::binary);
    const Image back = decodeImage(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_EQ(back.rgba, img.rgba);

    Image shortRows = img;
    shortRows.rgba.resize(shortRows.rgba.size() - 4);
    const std::string refused = engine.writableDir() + "short.png";
    EXPECT_FALSE(savePng(shortRows, refused));
    EXPECT_FALSE(std::filesystem::exists(refused));
}

} // namespace
