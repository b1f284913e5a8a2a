// Where actions live: a tree stays together however the rest of the heap is used, and every block goes back
// once the actions in it are gone.
#include "engine/actions/Actions.h"
#include "tests/engine/actions/RunningSceneTest.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

using namespace engine;
using testsupport::RunningSceneTest;

namespace {

using ActionArenaTest = RunningSceneTest;

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST_F(ActionArenaTest, ATreeStaysTogetherWhileOtherThingsAreAllocatedBetweenItsParts) {
    if (!actionArena::pooled()) GTEST_SKIP() << "sanitizer build: every action is its own allocation";
    std::vector<std::unique_ptr<char[]>> between; // what a game allocates while building its actions
    std::vector<Ptr<Node>> nodes;
    size_t together = 0;
    const int trees = 50;
    for (int i = 0; i < trees; ++i) {
        auto there = MoveBy::create(0.5f, Vec2(20, 10));
        between.emplace_back(new char[200]);
        auto back = MoveBy::create(0.5f, Vec2(-20, -10));
        between.emplace_back(new char[200]);
        auto seq = Sequence::create(there, back);
        auto forever = RepeatForever::create(seq);
        const std::uintptr_t parts[] = {address(there.get()), address(back.get()), address(seq.get()),
                                        address(forever.get())};
        const auto [lo, hi] = std::minmax_element(std::begin(parts), std::end(parts));
        // Four actions and two short lists: a few hundred bytes when nothing else is in between.
        if (*hi - *lo < 512) ++together;
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
        nodes.back()->runAction(forever);
    }
    // A block holds about ten such trees; only a tree that meets a block's end is split.
    EXPECT_GE(together, size_t(trees * 8 / 10));
    step(75);
    for (const auto& n : nodes) // out, back, and halfway out again
        EXPECT_NEAR(n->getPositionX(), 10.0f, 1e-3f);
}

TEST_F(ActionArenaTest, BlocksGoBackWhenTheirActionsAreGone) {
    const size_t before = actionArena::blocksHeld();
    std::vector<Ptr<Node>> nodes;
    for (int i = 0; i < 300; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
        // A long list (its storage beyond what a block holds) and short ones, run and finished at once.
        std::vector<Ptr<ActionInterval>> many;
        for (int k = 0; k < (i % 50 == 0 ? 100 : 2); ++k)
            many.push_back(MoveBy::create(0.1f, Vec2(1, 0)));
        nodes.back()->runAction(Sequence::createWithVector(many));
    }
    if (actionArena::pooled()) {
        EXPECT_GT(actionArena::blocksHeld(), before);
    }
    step(600);
    EXPECT_NEAR(nodes[0]->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(nodes[1]->getPositionX(), 2.0f, 1e-3f);
    // Everything finished and was freed: at most the block still being filled remains.
    EXPECT_LE(actionArena::blocksHeld(), before + 1);
    for (auto& n : nodes)
        n->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
    step(6);
    nodes.clear();
    scene->removeAllChildren();
    EXPECT_LE(actionArena::blocksHeld(), before + 1);
}

// A repeating pair of moves, run on a fresh node of the scene, with other allocations between its parts
// as a game makes them; returns the lowest and highest address of its four actions.
std::pair<std::uintptr_t, std::uintptr_t> runTree(Node* scene, std::vector<Ptr<Node>>& nodes,
                                                  std::vector<std::unique_ptr<char[]>>& between) {
    auto there = MoveBy::create(0.5f, Vec2(20, 10));
    between.emplace_back(new char[200]);
    auto back = MoveBy::create(0.5f, Vec2(-20, -10));
    between.emplace_back(new char[200]);
    auto forever = RepeatForever::create(Sequence::create(there, back));
    nodes.push_back(Node::create());
    between.emplace_back(new char[200]);
    scene->addChild(nodes.back());
    nodes.back()->runAction(forever);
    const std::uintptr_t parts[] = {address(there.get()), address(back.get()),
                                    address(forever->getInnerAction()), address(forever.get())};
    const auto [lo, hi] = std::minmax_element(std::begin(parts), std::end(parts));
    return {*lo, *hi};
}

TEST_F(ActionArenaTest, TreesBuiltOneAfterAnotherLieOneAfterAnotherAcrossBlocks) {
    if (!actionArena::pooled()) GTEST_SKIP() << "sanitizer build: every action is its own allocation";
    std::vector<std::unique_ptr<char[]>> between;
    std::vector<Ptr<Node>> nodes;
    // A scene built and torn down first, beside one tree that stays: its blocks are emptied and reused.
    runTree(scene, nodes, between);
    for (int i = 0; i < 200; ++i)
        runTree(scene, nodes, between);
    step();
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i]->removeFromParent();
    nodes.resize(1);
    between.clear();

    const int trees = 200; // some fifteen blocks
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (int i = 0; i < trees; ++i)
        spans.push_back(runTree(scene, nodes, between));
    std::set<std::uintptr_t> pages; // the 4 KB pages the trees' actions start in
    std::uintptr_t lo = spans[0].first, hi = spans[0].second;
    int descents = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        pages.insert(spans[i].first / 4096);
        pages.insert(spans[i].second / 4096);
        lo = std::min(lo, spans[i].first);
        hi = std::max(hi, spans[i].second);
        if (i > 0 && spans[i].first < spans[i - 1].first) ++descents;
    }
    // Everything else allocated meanwhile lies elsewhere: the pages the trees fill are next to each
    // other, and later trees lie at higher addresses (one step back where a region ends).
    EXPECT_LT(hi - lo, pages.size() * 4096 * 3 / 2);
    EXPECT_LE(descents, 1);
    step(75);
    for (size_t i = 1; i < nodes.size(); ++i) // out, back, and halfway out again
        EXPECT_NEAR(nodes[i]->getPositionX(), 10.0f, 1e-3f);
}

TEST_F(ActionArenaTest, ARegionGoesBackOnceItsBlocksAreEmpty) {
    const size_t before = actionArena::regionsHeld();
    std::vector<std::unique_ptr<char[]>> between;
    std::vector<Ptr<Node>> nodes;
    // More trees than one region holds, whatever the first one held: the further regions are larger.
    for (int i = 0; i < 3000 || (actionArena::pooled() && actionArena::regionsHeld() < before + 2); ++i)
        runTree(scene, nodes, between);
    if (actionArena::pooled()) {
        EXPECT_GE(actionArena::regionsHeld(), before + 2);
    }
    step();
    nodes.clear();
    scene->removeAllChildren();
    // At most the region of the block still being filled remains beside those held before.
    EXPECT_LE(actionArena::regionsHeld(), before + 1);
}

// Pieces are packed at 8 bytes; an action that asks for more gets it.
class alignas(64) WideAction : public ActionInterval {
public:
    float lanes[16] = {};
};

TEST_F(ActionArenaTest, AnActionThatNeedsMoreAlignmentStillGetsIt) {
    std::vector<Ptr<Action>> kept;
    for (int i = 0; i < 8; ++i) {
        kept.push_back(MoveBy::create(0.1f, Vec2(1, 0))); // 48 bytes: later pieces fall off the 64-byte grid
        kept.push_back(Ptr<Action>::adopt(new WideAction()));
        EXPECT_EQ(address(kept.back().get()) % 64, 0u);
    }
    node->runAction(kept.back());
    step();
    EXPECT_EQ(kept.back()->getReferenceCount(), 1); // done at once and let go; freed with the list
}

} // namespace
