// Pictures the game writes (screenshots, shared cards) come back pixel for pixel, alpha included, and an
// image whose pixels do not fill its size is refused rather than read past its end. The game's own kind
// of PNG (8-bit RGBA) is decoded on a path of its own, every other kind by SDL_image: the same pixels
// must come out either way, gamma chunk or not.
#include "engine/backend/ImageCodec.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <string>
#include <vector>

namespace {

using namespace engine;

// An odd width, so a row is not a multiple of eight bytes; every channel different, alpha from clear to
// opaque.
Image patternImage(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    for (int i = 0; i < img.width * img.height * 4; ++i)
        img.rgba.push_back(static_cast<uint8_t>(i * 37 + 11));
    return img;
}

TEST(PngRoundTrip, EveryPixelComesBackAndShortPixelsAreRefused) {
    testsupport::HeadlessEngine engine;
    const Image img = patternImage(7, 3);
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

struct Kind {
    const char* name;
    int bitDepth;
    int interlace;
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// The pixels as a PNG of the given kind, with a gamma chunk; 16-bit channels hold v * 257, which
// SDL_image's strip to 8 bits gives back as v.
std::string encode(const Image& img, const Kind& kind) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int bytesPerChannel = kind.bitDepth / 8;
    std::vector<png_byte> rows(size_t(img.width) * img.height * 4 * bytesPerChannel);
    for (size_t i = 0; i < img.rgba.size(); ++i)
        for (int b = 0; b < bytesPerChannel; ++b)
            rows[i * bytesPerChannel + b] = img.rgba[i];
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < img.height; ++y)
        rowPointers.push_back(rows.data() + size_t(y) * img.width * 4 * bytesPerChannel);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), kind.bitDepth,
                 PNG_COLOR_TYPE_RGB_ALPHA, kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_gAMA(png, info, 1.0 / 2.2);
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngDecodeKinds, EveryKindGivesTheSamePixelsAndDamageGivesNone) {
    testsupport::HeadlessEngine engine;
    const Image img = patternImage(13, 9);
    for (const Kind& kind : {Kind{"8-bit", 8, PNG_INTERLACE_NONE}, Kind{"16-bit", 16, PNG_INTERLACE_NONE},
                             Kind{"8-bit interlaced", 8, PNG_INTERLACE_ADAM7}}) {
        const std::string bytes = encode(img, kind);
        ASSERT_FALSE(bytes.empty()) << kind.name;
        const Image back = decodeImage(bytes);
        EXPECT_EQ(back.width, img.width) << kind.name;
        EXPECT_EQ(back.height, img.height) << kind.name;
        EXPECT_EQ(back.rgba, img.rgba) << kind.name;

        // A flipped bit in the pixels' compressed data fails the chunk's checksum.
        std::string damaged = bytes;
        damaged[damaged.find("IDAT") + 10] ^= 0x10;
        EXPECT_TRUE(decodeImage(damaged).empty()) << kind.name;
    }
}

} // namespace
