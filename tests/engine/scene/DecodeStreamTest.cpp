// Decoded images are handed out largest first whatever order the files came in and whichever finishes
// first, so start-up's memory peak does not depend on thread timing; files that cannot decode come last.
// Each one is announced with its size before it is handed out, so its texture can be made meanwhile.
#include "engine/scene/DecodeStream.h"
#include "engine/backend/ImageCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

std::string assetBytes(const std::string& name) {
    std::ifstream in(std::string(BRUMBLET_ASSET_DIR) + "/res/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DecodeStream, HandsOutTheLargestFirstAndTheUndecodableLast) {
    // 360 x 312, unreadable, 720 x 402, not a picture, 228 x 1840.
    const std::vector<std::optional<std::string>> files{
        assetBytes("scene2C.png"), std::nullopt, assetBytes("setpicture.png"), std::string("not a picture"),
        assetBytes("allSprite.png")};
    const std::vector<std::pair<int, int>> sizes{{360, 312}, {0, 0}, {720, 402}, {0, 0}, {228, 1840}};
    DecodeStream stream(files);
    std::vector<size_t> order;
    size_t index = 0;
    Image image;
    for (;;) {
        // What comes next is told before it is decoded, with its size, for all that have one.
        size_t announced = 0;
        std::pair<int, int> announcedSize;
        const bool told = stream.upcoming(announced, announcedSize.first, announcedSize.second);
        if (!stream.next(index, image)) {
            EXPECT_FALSE(told);
            break;
        }
        order.push_back(index);
        ASSERT_LT(index, files.size());
        EXPECT_EQ(std::make_pair(image.width, image.height), sizes[index]) << index;
        EXPECT_EQ(told, sizes[index].first > 0) << index;
        if (told) {
            EXPECT_EQ(announced, index);
            EXPECT_EQ(announcedSize, sizes[index]) << index;
        }
        if (files[index] && !image.empty()) {
            EXPECT_EQ(image.rgba, decodeImage(*files[index], ImageUse::Texture).rgba) << index;
        }
        image = {};
        stream.release();
    }
    EXPECT_EQ(order, (std::vector<size_t>{4, 2, 0, 1, 3}));
}

} // namespace
