/*
 * Checks how a Node turns position, anchor, scale and rotation into its transform and bounding
 * box, and how parents affect children in draw order, world space and opacity. The table at the
 * end feeds both parameterised tests: the first compares the box with hand-worked numbers, the
 * second compares a moved node's cached transform with that of a newly built one. The remaining
 * tests each start their own headless engine before creating nodes and advance time only by
 * stepping it.
 */
#include "engine/scene/Node.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace engine;

namespace {

// One row of the table. The content size is fixed at 40 by 20 in the tests, so `expected` is the
// box of that rectangle in the parent's space, given as left, bottom, width, height.
struct BoxCase {
    const char* name;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

// WithParamInterface is mixed in rather than TestWithParam because the engine fixture already
// brings the gtest Test base, and a second one would be ambiguous.
class NodeTransform : public testsupport::EngineTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(NodeTransform, BoundingBoxInParentSpace) {
    const BoxCase& c = GetParam();
    auto n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    Rect b = n->getBoundingBox();
    EXPECT_NEAR(b.getMinX(), c.expected.getMinX(), 1e-3) << c.name;
    EXPECT_NEAR(b.getMinY(), c.expected.getMinY(), 1e-3) << c.name;
    EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3) << c.name;
    EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3) << c.name;
}

// A node that only moved keeps its cached turn, scale and anchor and works out its translation again: it
// must hold exactly the transform of a node set up where it now stands, whatever changed in between.
TEST_P(NodeTransform, MovedNodeMatchesOneBuiltWhereItStands) {
    const BoxCase& c = GetParam();
    // Both anchor modes are run because the anchor enters the translation differently in each, and
    // the translation is the part that is worked out again after a move.
    for (bool ignoreAnchor : {false, true}) {
        // Placed first, so a fresh node's transform is built from scratch by what follows.
        auto setUp = [&](Node& n, Vec2 at, float rotation) {
            n.setPosition(at);
            n.setContentSize(Size(40, 20));
            n.setIgnoreAnchorPointForPosition(ignoreAnchor);
            n.setAnchorPoint(c.anchor);
            n.setScale(c.scaleX, c.scaleY);
            n.setRotation(rotation);
        };
        // Compares all six matrix terms for exact equality, without a tolerance: a translation
        // nudged along by the distance moved could differ in its last bits and would fail here.
        auto expectBuiltAt = [&](const Node& moved, Vec2 at, float rotation, const char* step) {
            auto fresh = Node::create();
            setUp(*fresh, at, rotation);
            const AffineTransform& m = moved.getNodeToParentTransform();
            const AffineTransform& f = fresh->getNodeToParentTransform();
            const float got[] = {m.a, m.b, m.c, m.d, m.tx, m.ty}, want[] = {f.a, f.b, f.c, f.d, f.tx, f.ty};
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(got[k], want[k])
                    << c.name << ", " << step << ", term " << k << (ignoreAnchor ? ", anchor ignored" : "");
        };
        auto n = Node::create();
        setUp(*n, c.position, c.rotation);
        // The result is dropped on purpose. Reading the transform fills the cache, so the next
        // setPosition is a pure move on top of it; without this read the first comparison would
        // only test a first build.
        n->getNodeToParentTransform();
        const Vec2 second = c.position + Vec2(37.3f, -12.9f), third = Vec2(-0.7f, 1234.5f);
        n->setPosition(second);
        expectBuiltAt(*n, second, c.rotation, "moved");
        // Nothing reads the transform between these three calls, so the turn is still pending when
        // the last move arrives. A move that marked only the translation as stale would lose the
        // extra 10 degrees.
        n->setPosition(third);
        n->setRotation(c.rotation + 10);
        n->setPosition(second);
        expectBuiltAt(*n, second, c.rotation + 10, "moved, turned and moved back");
        // The comparison above has just read the transform, so this is again a pure move, now over
        // the cached turn of rotation + 10.
        n->setPosition(third);
        expectBuiltAt(*n, third, c.rotation + 10, "moved after the turn");
    }
}

// Scaling acts about the anchor: 40x20 scaled by 2 and 0.5 is 80x10, and half of that taken from
// (100, 50) gives the corner (60, 45). Mirroring about the left edge spans x from 60 to 100, yet
// the width stays positive. In the eighth turn the corner (40, 0) lands at (28.28, -28.28), which
// sets the lowest y.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(BoxCase{"plain", {100, 50}, {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
                      BoxCase{"centred anchor", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
                      BoxCase{"scaled around anchor", {100, 50}, {0.5f, 0.5f}, 2, 0.5f, 0, {60, 45, 80, 10}},
                      BoxCase{
                          "mirrored x keeps the box", {100, 50}, {0.5f, 0.5f}, -1, 1, 0, {80, 40, 40, 20}},
                      BoxCase{"mirrored around left anchor", {100, 50}, {0, 0}, -1, 1, 0, {60, 50, 40, 20}},
                      BoxCase{"quarter turn", {100, 50}, {0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
                      BoxCase{"eighth turn", {0, 0}, {0, 0}, 1, 1, 45, {0, -28.2843f, 42.4264f, 42.4264f}}),
    [](const ::testing::TestParamInfo<BoxCase>& p) {
        // gtest accepts no spaces in parameter names, so "quarter turn" becomes "quarter_turn".
        // Names must still differ after this replacement.
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(NodeRotation, PositiveTurnsClockwise) {
    testsupport::HeadlessEngine e;
    auto n = Node::create();
    n->setRotation(90);
    // Clockwise on a y-up screen: local +x points down.
    Vec2 p = n->getNodeToParentTransform().apply(Vec2(10, 0));
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(NodeHierarchy, ZOrderThenInsertionOrder) {
    testsupport::HeadlessEngine e;
    auto parent = Node::create();
    std::vector<Ptr<Node>> kids;
    const int z[] = {5, -1, 5, 0, -1, 3};
    for (int i = 0; i < 6; ++i) {
        kids.push_back(Node::create());
        parent->addChild(kids.back(), z[i], i);
    }
    std::vector<int> tags;
    for (auto& c : parent->getChildren())
        tags.push_back(c->getTag());
    // Equal z keeps insertion order: the two children at -1 come first as 1, 4, then 3 at z 0, 5
    // at z 3, and 0, 2 at z 5.
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 3, 5, 0, 2}));
    // Reordering puts the child after the others of its new z-order.
    parent->reorderChild(kids[0], 3);
    // The tags read the same as before although child 0 went from z 5 to 3: it now follows child 5
    // within z 3 and still precedes child 2.
    tags.clear();
    for (auto& c : parent->getChildren())
        tags.push_back(c->getTag());
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 3, 5, 0, 2}));
    parent->reorderChild(kids[5], 5);
    tags.clear();
    for (auto& c : parent->getChildren())
        tags.push_back(c->getTag());
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 3, 0, 2, 5}));
}

TEST(NodeHierarchy, WorldTransformAndOpacityCascade) {
    testsupport::HeadlessEngine e;
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setOpacity(128);
    child->setPosition(10, 5);
    child->setOpacity(128);
    // (1, 1) plus the child's (10, 5) is (11, 6) in the parent; doubled and shifted by (100, 100)
    // it is (122, 112). The displayed opacity multiplies likewise: 128 * 128 / 255 is about 64.
    Vec2 w = child->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(w.x, 122, 1e-4);
    EXPECT_NEAR(w.y, 112, 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // Tint is the node's own: children keep theirs.
    parent->setColor(Color3B(10, 20, 30));
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
}

TEST(NodeHierarchy, RemovingACleansItsActionsAndTimersUp) {
    testsupport::HeadlessEngine e;
    auto* scene = e.runEmptyScene();
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    // Interval 0 fires once per step, hence two calls after two steps. `n` keeps the node alive
    // after removal, so a counter that stops shows the timer was cancelled and not merely
    // destroyed with its node.
    n->schedule([&](float) { ++calls; }, 0, "tick");
    e.step(2);
    EXPECT_EQ(calls, 2);
    n->removeFromParent();
    EXPECT_FALSE(n->isScheduled("tick"));
    e.step(2);
    EXPECT_EQ(calls, 2);
}

} // namespace
