// Clear texels beside a picture take its colour, so a filtered draw of the picture's edge keeps that
// colour instead of fading it toward black; what a texel-by-texel draw shows stays the same.
#include "engine/backend/ImageCodec.h"
#include "engine/base/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace engine;
using Texel = std::array<int, 4>;

Texel texel(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void put(Image& image, int x, int y, Texel t) {
    uint8_t* p = image.pixel(x, y);
    for (int c = 0; c < 4; ++c)
        p[c] = static_cast<uint8_t>(t[size_t(c)]);
}

Image clearImage(int width, int height) {
    Image image{width, height, {}};
    image.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return image;
}

TEST(ImageBleed, ClearNeighboursTakeTheVisibleColourWeightedByAlpha) {
    // Row 0:  R . . . .      R: red, opaque; B: blue, a third as opaque
    // Row 1:  . . . . B
    // Row 2:  . . . . .
    Image image = clearImage(5, 3);
    put(image, 0, 0, {200, 0, 0, 255});
    put(image, 4, 1, {0, 0, 90, 85});
    const Image before = image;
    image.bleedIntoClearTexels();

    const struct {
        int x, y;
        Texel expected;
    } cases[] = {
        {0, 0, {200, 0, 0, 255}},                         // visible: untouched
        {4, 1, {0, 0, 90, 85}},   {1, 0, {200, 0, 0, 0}}, // beside, below and corner to corner of the red one
        {0, 1, {200, 0, 0, 0}},   {1, 1, {200, 0, 0, 0}},
        {3, 0, {0, 0, 90, 0}}, // round the blue one, the image's edge included
        {3, 2, {0, 0, 90, 0}},    {4, 2, {0, 0, 90, 0}},
        {2, 0, {0, 0, 0, 0}}, // two texels from anything visible: left clear black
        {2, 2, {0, 0, 0, 0}},     {0, 2, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texel(image, c.x, c.y), c.expected) << c.x << "," << c.y;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(texel(image, x, y)[3], texel(before, x, y)[3]) << "alpha changed at " << x << "," << y;

    // Between a red and a blue neighbour, the more opaque one counts for more.
    Image between = clearImage(3, 1);
    put(between, 0, 0, {240, 0, 0, 255});
    put(between, 2, 0, {0, 0, 240, 85});
    between.bleedIntoClearTexels();
    EXPECT_EQ(texel(between, 1, 0), (Texel{180, 0, 60, 0}));
}

TEST(ImageBleed, AnEmptyOrWhollyVisibleImageIsLeftAsItIs) {
    Image empty;
    empty.bleedIntoClearTexels();
    EXPECT_TRUE(empty.empty());

    Image opaque = clearImage(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            put(opaque, x, y, {10 * x, 20 * y, 30, 255});
    const Image before = opaque;
    opaque.bleedIntoClearTexels();
    EXPECT_EQ(opaque.rgba, before.rgba);
}

// Each clear texel on its own, from its eight neighbours in the picture as it was.
Image bleedTexelByTexel(const Image& in) {
    Image out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            if (in.pixel(x, y)[3] != 0) continue;
            uint32_t sum[3] = {0, 0, 0}, weight = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(in.height - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(in.width - 1, x + 1); ++nx) {
                    const uint8_t* t = in.pixel(nx, ny);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += uint32_t(t[c]) * t[3];
                    weight += t[3];
                }
            if (weight == 0) continue;
            for (int c = 0; c < 3; ++c)
                out.pixel(x, y)[c] = static_cast<uint8_t>(float(sum[c]) * (1.0f / float(weight)) + 0.5f);
        }
    return out;
}

std::string assetBytes(const std::string& name) {
    std::ifstream in(std::string(BRUMBLET_ASSET_DIR) + "/res/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageBleed, TheTrunkKeepsItsColourWhereAFilteredDrawReachesPastItsEnd) {
    // The trunk ("tree.jpg") fills rows 0 to 1239 of its atlas, with clear black below. A filtered draw
    // of its last row mixes in row 1240, weighted by how far past the texel centre it samples.
    const std::string bytes = assetBytes("rolesAction.png");
    const Image decoded = decodeImage(bytes);
    const Image texture = decodeImage(bytes, ImageUse::Texture);
    ASSERT_FALSE(decoded.empty());
    ASSERT_EQ(texture.rgba.size(), decoded.rgba.size());
    ASSERT_EQ(texel(decoded, 50, 1240), (Texel{0, 0, 0, 0}));

    const Texel edge = texel(texture, 50, 1239);
    const Texel past = texel(texture, 50, 1240);
    EXPECT_EQ(past, (Texel{edge[0], edge[1], edge[2], 0}));
    // Straight-alpha blending of a sample a quarter past the edge over the same trunk colour (the piece
    // below overlaps it): with clear black past the edge this came out about a tenth darker.
    const double w = 0.25, alpha = (1 - w) * edge[3] / 255.0;
    for (int c = 0; c < 3; ++c) {
        const double sampled = (1 - w) * edge[size_t(c)] + w * past[size_t(c)];
        EXPECT_NEAR(sampled * alpha + edge[size_t(c)] * (1 - alpha), edge[size_t(c)], 0.5) << c;
    }

    // Coloured in bands as the rows are decoded, it comes out as a texel-by-texel colouring does.
    EXPECT_TRUE(texture.rgba == bleedTexelByTexel(decoded).rgba);
}

TEST(ImageBleed, BlocksAndWordsOfBlocksMeetWithoutGaps) {
    // Texels are looked at eight to a block and 64 blocks to a word: visible texels on either side of
    // those boundaries, and at the edges of a width that is not a whole number of blocks.
    Image image = clearImage(530, 4);
    for (const auto& [x, y] : {std::pair{7, 0}, {8, 3}, {511, 1}, {512, 2}, {529, 0}, {0, 3}, {263, 2}})
        put(image, x, y, {x % 256, y * 60, 255 - x % 256, 40 + x % 200});
    const Image expected = bleedTexelByTexel(image);
    image.bleedIntoClearTexels();
    EXPECT_TRUE(image.rgba == expected.rgba);
}

} // namespace
