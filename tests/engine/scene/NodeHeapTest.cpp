// Where nodes live: nodes of one size lie one after another at that size, freed slots are taken again
// lowest first, and emptied chunks go back. The heap is tried at a size no node of the engine's has,
// so what other tests leave alive does not share its chunks.
#include "engine/scene/NodeHeap.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr std::size_t kBytes = 1000; // in the heap's largest slots, of 1,024 bytes
constexpr std::size_t kSlot = 1024;

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

std::vector<void*> allocate(std::size_t count) {
    std::vector<void*> pieces;
    for (std::size_t i = 0; i < count; ++i)
        pieces.push_back(nodeHeap::allocate(kBytes));
    return pieces;
}

// How many pieces follow the one before them at exactly one slot.
std::size_t packedInOrder(const std::vector<void*>& pieces) {
    std::size_t packed = 0;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (address(pieces[i]) == address(pieces[i - 1]) + kSlot) ++packed;
    return packed;
}

TEST(NodeHeap, PiecesMadeOneAfterAnotherLieOneAfterAnotherAndEmptiedChunksGoBack) {
    if (!nodeHeap::pooled()) GTEST_SKIP() << "sanitizer build: every node is its own allocation";
    const std::size_t before = nodeHeap::chunksHeld();
    auto pieces = allocate(700); // a chunk holds 255 of these
    for (void* p : pieces)
        EXPECT_EQ(address(p) % nodeHeap::kAlignment, 0u);
    // Three chunks, or two beside the one an earlier run kept.
    EXPECT_GE(nodeHeap::chunksHeld(), before + 2);
    EXPECT_LE(nodeHeap::chunksHeld(), before + 3);
    // Only the steps from one chunk to the next break the run.
    EXPECT_GE(packedInOrder(pieces), pieces.size() - 3);
    // Freed in another order than they were made.
    std::reverse(pieces.begin() + 100, pieces.end());
    for (void* p : pieces)
        nodeHeap::deallocate(p, kBytes);
    // The last chunk with room for the size stays for the next pieces.
    EXPECT_LE(nodeHeap::chunksHeld(), before + 1);
}

TEST(NodeHeap, FreedSlotsAreTakenAgainLowestFirst) {
    if (!nodeHeap::pooled()) GTEST_SKIP() << "sanitizer build: every node is its own allocation";
    auto pieces = allocate(200);
    std::vector<std::uintptr_t> made;
    for (void* p : pieces)
        made.push_back(address(p));
    // Every other one, then the rest, from the back.
    for (std::size_t i = 0; i < pieces.size(); i += 2)
        nodeHeap::deallocate(pieces[pieces.size() - 1 - i], kBytes);
    for (std::size_t i = 1; i < pieces.size(); i += 2)
        nodeHeap::deallocate(pieces[pieces.size() - 1 - i], kBytes);
    std::sort(made.begin(), made.end());
    const auto again = allocate(200);
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(address(again[i]), made[i]) << "piece " << i;
    for (void* p : again)
        nodeHeap::deallocate(p, kBytes);
}

TEST(NodeHeap, SpritesMadeOneAfterAnotherLieOneAfterAnother) {
    std::vector<Ptr<Sprite>> sprites;
    for (int i = 0; i < 600; ++i)
        sprites.push_back(Sprite::create());
    std::size_t packed = 0;
    for (std::size_t i = 1; i < sprites.size(); ++i) {
        EXPECT_EQ(address(sprites[i].get()) % nodeHeap::kAlignment, 0u);
        if (address(sprites[i].get()) == address(sprites[i - 1].get()) + sizeof(Sprite)) ++packed;
    }
    if (!nodeHeap::pooled()) GTEST_SKIP() << "sanitizer build: every node is its own allocation";
    // Past the slots other tests left free (taken first) and a chunk's end, they are packed.
    EXPECT_GE(packed, sprites.size() / 2);
}

// A node too large for the heap's slots comes from the system, aligned like every node.
class WideNode : public Node {
public:
    char payload[4096] = {};
};

TEST(NodeHeap, ANodeLargerThanTheLargestSlotStillGetsItsStorage) {
    std::vector<Ptr<WideNode>> nodes;
    for (int i = 0; i < 4; ++i) {
        nodes.push_back(Ptr<WideNode>::adopt(new WideNode()));
        EXPECT_EQ(address(nodes.back().get()) % nodeHeap::kAlignment, 0u);
        nodes.back()->payload[4095] = char(i);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nodes[std::size_t(i)]->payload[4095], char(i));
}

} // namespace
