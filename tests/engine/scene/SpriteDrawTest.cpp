/*
 * Renders small sprite trees in a headless engine and checks them by the pixels of a captured
 * screen or by the vertices and batches that visitScene puts into a RenderQueue. Plain sprites are
 * compared with CountingSprite, which is drawn through its own overridden draw; spriteTree builds
 * the same tree from either kind, so the two vertex lists can be matched one by one. One test
 * compares a single frame, another changes both trees step by step between frames. The rest cover
 * batching, children that come and go, names that are not found, and a large turned sprite cut
 * from an atlas.
 */
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

/// A 2 x 2 picture: red, green on top; blue, white below.
Ptr<Texture2D> quadrants() {
    Image img;
    img.width = img.height = 2;
    // Four bytes a pixel, rows from the top: the first eight bytes are red and green, the last
    // eight blue and white.
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return Texture2D::createWithImage(img);
}

class SpriteDraw : public testsupport::HeadlessEngine, public ::testing::Test {
public:
    SpriteDraw() : HeadlessEngine(100, 100) {}
    /// The colour drawn at a world point.
    const uint8_t* at(const Image& img, Vec2 world) {
        // The projection maps design points to output pixels and turns y over: at 100 x 100, world
        // (15, 85) is read from column 15, row 15.
        AffineTransform p = Director::getInstance()->getProjection();
        Vec2 px = p.apply(world);
        return img.pixel(int(px.x), int(px.y));
    }
};

TEST_F(SpriteDraw, UprightFlippedAndTinted) {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(100, 100);
    Scene* scene = runEmptyScene();
    auto tex = quadrants();
    auto plain = Sprite::createWithTexture(tex);
    // Two pixels scaled by 10 cover 20 points, so centred on (20, 80) the picture spans x 10 to 30
    // and y 70 to 90. The points read below, such as (15, 85), lie in the middle of a quadrant,
    // away from its blended borders.
    plain->setScale(10);
    plain->setPosition(20, 80);
    scene->addChild(plain);
    auto flipped = Sprite::createWithTexture(tex);
    flipped->setScale(10);
    flipped->setFlippedX(true);
    flipped->setPosition(80, 80);
    scene->addChild(flipped);
    auto tinted = Sprite::createWithTexture(tex);
    tinted->setScale(10);
    tinted->setColor(Color3B(255, 0, 0));
    tinted->setPosition(20, 20);
    scene->addChild(tinted);
    Image img = d->captureScreen();
    ASSERT_FALSE(img.empty());
    // Top-left quadrant of the picture is red, on screen too (row 0 of the texture is its top).
    EXPECT_GT(at(img, {15, 85})[0], 200);
    EXPECT_LT(at(img, {15, 85})[1], 50);
    EXPECT_GT(at(img, {15, 75})[2], 200); // bottom-left: blue
    // Flipped in x: the top-left shows green.
    EXPECT_GT(at(img, {75, 85})[1], 200);
    // Tinted red: the white quadrant turns red, the green one black.
    const uint8_t* w = at(img, {25, 15});
    EXPECT_GT(w[0], 200);
    EXPECT_LT(w[1], 50);
    // The point is in the upper right of the tinted sprite, the green quadrant: the tint's green
    // of 0 multiplies it away.
    EXPECT_LT(at(img, {25, 25})[1], 50);
}

TEST_F(SpriteDraw, NeighboursSharingATextureShareADrawCall) {
    Scene* scene = runEmptyScene();
    auto tex = quadrants();
    for (int i = 0; i < 50; ++i)
        scene->addChild(Sprite::createWithTexture(tex));
    // The layer comes between sprites that share a texture. Drawing order must hold, so the last
    // sprite cannot join the first fifty: 50 + 1 + 1 quads make three batches.
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128)));
    scene->addChild(Sprite::createWithTexture(tex));
    RenderQueue q;
    Director::getInstance()->visitScene(q);
    EXPECT_EQ(q.quadCount(), 52u);
    EXPECT_EQ(q.batchCount(), 3u);
}

// A sprite subclass that counts its draws and otherwise draws as a sprite: unlike a plain sprite, it is
// drawn through its visit and draw.
class CountingSprite : public Sprite {
public:
    // Counts the call, then hands over to the base, so the vertices stay those of an ordinary
    // sprite and can be compared with them.
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override {
        ++draws;
        Sprite::draw(queue, nodeToWorld, displayedOpacity);
    }
    int draws = 0;
};

// Sprites of every z-order under a turned, scaled and faded parent, one hidden, one with a child of its
// own; each sprite turned, scaled, tinted or mirrored its own way. Returns the parent.
template <class SpriteKind> Ptr<Node> spriteTree(Texture2D* texture, std::vector<SpriteKind*>& made) {
    auto parent = Node::create();
    parent->setPosition(50, 45);
    parent->setRotation(30);
    parent->setScale(1.5f, 0.75f);
    parent->setOpacity(200);
    // The order z drives all the variation, so both trees get the same values. For z = -2 the
    // sprite is turned by -50, scaled by 2, given opacity 110 and a green of 40, and not mirrored.
    auto add = [&](Node* to, int z, Vec2 at) {
        auto s = makeInit<SpriteKind>();
        s->setTexture(texture);
        s->setPosition(at);
        s->setRotation(float(z) * 25);
        s->setScale(4 + float(z));
        s->setOpacity(static_cast<uint8_t>(150 + z * 20));
        s->setColor(Color3B(255, static_cast<uint8_t>(100 + z * 30), 255));
        // Comparing with 0 also catches negative odd orders: -1 % 2 is -1 in C++, not 1.
        s->setFlippedX(z % 2 != 0);
        to->addChild(s, z);
        made.push_back(s.get());
        return s.get();
    };
    // The order of creation fixes the indices that the tests use: made[0] to made[4] have z 1, -2,
    // 0, -1 and 2, made[5] is the hidden one and made[6] the child of made[0].
    for (int z : {1, -2, 0, -1, 2})
        add(parent.get(), z, Vec2(float(z) * 6, float(z) * -4));
    add(parent.get(), 0, Vec2(3, 3))->setVisible(false);
    add(made[0], -1, Vec2(2, 2));
    return parent;
}

TEST_F(SpriteDraw, PlainSpritesDrawAsTheirVisitAndDrawWould) {
    Scene* scene = runEmptyScene();
    auto tex = quadrants();
    std::vector<Sprite*> plain;
    std::vector<CountingSprite*> counting;
    // Puts one tree at a time into the same scene, so both are drawn from the same place. The
    // vertices are copied out because the queue ends with the call.
    auto drawn = [&](Node* tree) {
        scene->addChild(tree);
        RenderQueue q;
        Director::getInstance()->visitScene(q);
        tree->removeFromParent();
        return std::vector<Vertex>(q.vertices().begin(), q.vertices().end());
    };
    // Held for the whole test: the lists point into them.
    const Ptr<Node> plainTree = spriteTree(tex.get(), plain);
    const Ptr<Node> countingTree = spriteTree(tex.get(), counting);
    const std::vector<Vertex> fast = drawn(plainTree);
    const std::vector<Vertex> general = drawn(countingTree);
    // Five visible siblings and one child give 6 quads of 4 vertices; the hidden sprite must add
    // none.
    ASSERT_EQ(fast.size(), 6u * 4) << "every shown sprite and the child of one";
    ASSERT_EQ(general.size(), fast.size());
    for (size_t k = 0; k < fast.size(); ++k) {
        // Compared exactly, not within a tolerance: the two ways of drawing must arrive at the
        // same float values.
        EXPECT_EQ(fast[k].x, general[k].x) << "vertex " << k;
        EXPECT_EQ(fast[k].y, general[k].y) << "vertex " << k;
        EXPECT_EQ(fast[k].u, general[k].u) << "vertex " << k;
        EXPECT_EQ(fast[k].v, general[k].v) << "vertex " << k;
        EXPECT_EQ(fast[k].color, general[k].color) << "vertex " << k;
    }
    int draws = 0;
    for (const CountingSprite* s : counting)
        draws += s->draws;
    EXPECT_EQ(draws, 6) << "a subclass's own draw is called for each shown one";
}

// Frames drawn one after another while the trees change between them: a plain sprite keeps what it can
// of its corners from frame to frame, and must still draw exactly what a sprite drawn the full way does
// after every change that reaches its corners.
TEST_F(SpriteDraw, PlainSpritesFollowEveryChangeBetweenFrames) {
    Scene* scene = runEmptyScene();
    auto tex = quadrants();
    // The left column of the picture, 1 x 2 instead of 2 x 2, so switching to it changes both the
    // size and the texture coordinates.
    auto tall = SpriteFrame::create(tex.get(), Rect(0, 0, 1, 2));
    std::vector<Sprite*> plain;
    std::vector<CountingSprite*> counting;
    const Ptr<Node> plainTree = spriteTree(tex.get(), plain);
    const Ptr<Node> countingTree = spriteTree(tex.get(), counting);
    // Each tree also holds a turned node to move a sprite into.
    for (Node* tree : {plainTree.get(), countingTree.get()}) {
        auto holder = Node::create();
        holder->setRotation(-70);
        holder->setScale(0.5f);
        // The tag lets a later step find this node in whichever tree it is given.
        tree->addChild(holder, 5, 77);
    }
    // The orders 0 and 1 put all of the plain tree's vertices before those of the counting tree.
    // The comparison below relies on this when it splits the list in half.
    scene->addChild(plainTree, 0);
    scene->addChild(countingTree, 1);
    // A named change. It takes base class pointers so that the same function can be run on both
    // trees, and the name shows up in failure messages.
    struct Step {
        const char* what;
        std::function<void(Node& tree, const std::vector<Sprite*>& sprites)> apply;
    };
    // The steps build on each other, so their order matters. For example, the parent is at 75
    // degrees when sprite 1 is hidden and turns to 10 meanwhile; when shown again, the sprite must
    // have corners for 10 and not those kept from 75.
    const Step steps[] = {
        {"nothing", [](Node&, const std::vector<Sprite*>&) {}},
        {"the parent turns", [](Node& t, const std::vector<Sprite*>&) { t.setRotation(75); }},
        {"the parent is scaled", [](Node& t, const std::vector<Sprite*>&) { t.setScale(-0.5f, 2); }},
        {"the parent moves", [](Node& t, const std::vector<Sprite*>&) { t.setPosition(30, 60); }},
        {"a sprite turns", [](Node&, const std::vector<Sprite*>& s) { s[2]->setRotation(80); }},
        {"a sprite is scaled", [](Node&, const std::vector<Sprite*>& s) { s[3]->setScale(-2, 3); }},
        {"a sprite's anchor moves",
         [](Node&, const std::vector<Sprite*>& s) {
             s[1]->setAnchorPoint({0.2f, 1});
         }},
        {"a sprite is resized",
         [](Node&, const std::vector<Sprite*>& s) {
             // A size unlike the 2 x 2 texture's, so the corners must follow the content size and
             // not the picture.
             s[4]->setContentSize({3, 1});
         }},
        {"a sprite shows a frame of another size",
         [&](Node&, const std::vector<Sprite*>& s) { s[2]->setSpriteFrame(tall.get()); }},
        {"a sprite moves and is flipped",
         [](Node&, const std::vector<Sprite*>& s) {
             s[3]->setPosition(-7, 9);
             s[3]->setFlippedY(true);
         }},
        {"a sprite goes into the turned node",
         [](Node& t, const std::vector<Sprite*>& s) {
             // Holds the sprite while it has no parent; without this, removing it could drop the
             // last reference before it is added to the holder.
             Ptr<Node> keep = Ptr<Node>::share(s[4]);
             s[4]->removeFromParent();
             t.getChildByTag(77)->addChild(keep);
         }},
        {"a sprite is hidden", [](Node&, const std::vector<Sprite*>& s) { s[1]->setVisible(false); }},
        {"the parent turns while it is hidden",
         [](Node& t, const std::vector<Sprite*>&) { t.setRotation(10); }},
        {"it is shown again", [](Node&, const std::vector<Sprite*>& s) { s[1]->setVisible(true); }},
        {"a sprite loses its child", [](Node&, const std::vector<Sprite*>& s) { s[0]->removeChild(s[6]); }},
        {"it gets it back", [](Node&, const std::vector<Sprite*>& s) { s[0]->addChild(s[6]); }},
        {"the parent turns while it has it",
         [](Node& t, const std::vector<Sprite*>&) { t.setRotation(-40); }},
        {"it loses it again", [](Node&, const std::vector<Sprite*>& s) { s[0]->removeChild(s[6]); }},
        {"the parent fades", [](Node& t, const std::vector<Sprite*>&) { t.setOpacity(90); }},
    };
    // A vector of CountingSprite pointers does not convert to one of Sprite pointers, so the steps
    // get a copy of the list with the base type.
    const std::vector<Sprite*> general(counting.begin(), counting.end());
    // The child held apart from its sprite for a while: both lists keep it alive.
    const Ptr<Node> plainChild = Ptr<Node>::share(plain[6]), countingChild = Ptr<Node>::share(general[6]);
    // Both trees get the change before the one shared visit, so each frame compares them in the
    // same state.
    for (const Step& step : steps) {
        step.apply(*plainTree, plain);
        step.apply(*countingTree, general);
        RenderQueue q;
        Director::getInstance()->visitScene(q);
        const auto v = q.vertices();
        ASSERT_EQ(v.size() % 2, 0u) << step.what;
        const size_t half = v.size() / 2;
        // Keeps an empty or shortened frame from passing. Six sprites are normally shown, and the
        // steps take away at most one at a time, either the hidden sprite or the child, so each
        // half has at least 5 quads.
        ASSERT_GE(half, 4u * 5) << step.what;
        for (size_t k = 0; k < half; ++k) {
            EXPECT_EQ(v[k].x, v[half + k].x) << step.what << ", vertex " << k;
            EXPECT_EQ(v[k].y, v[half + k].y) << step.what << ", vertex " << k;
            EXPECT_EQ(v[k].u, v[half + k].u) << step.what << ", vertex " << k;
            EXPECT_EQ(v[k].v, v[half + k].v) << step.what << ", vertex " << k;
            EXPECT_EQ(v[k].color, v[half + k].color) << step.what << ", vertex " << k;
        }
    }
}

TEST_F(SpriteDraw, ASpriteDrawsItsChildrenForAsLongAsItHasAny) {
    Scene* scene = runEmptyScene();
    auto tex = quadrants();
    auto sprite = Sprite::createWithTexture(tex);
    scene->addChild(sprite);
    // A new queue for each count, so quads of an earlier frame are not added in.
    auto quads = [] {
        RenderQueue q;
        Director::getInstance()->visitScene(q);
        return q.quadCount();
    };
    auto first = Sprite::createWithTexture(tex);
    auto second = Sprite::createWithTexture(tex);
    sprite->addChild(first);
    sprite->addChild(second);
    // The sprite itself and its two children.
    EXPECT_EQ(quads(), 3u);
    sprite->removeChild(first);
    EXPECT_EQ(quads(), 2u) << "the child left is still drawn";
    sprite->removeAllChildren();
    EXPECT_EQ(quads(), 1u);
    // The local Ptr has kept the first child alive since its removal. Adding it again checks that
    // a sprite emptied of children goes back to drawing them.
    sprite->addChild(first);
    EXPECT_EQ(quads(), 2u);
}

TEST_F(SpriteDraw, MissingFrameGivesAnEmptySpriteNotACrash) {
    // Neither name can be found, yet both calls must return a sprite: the first is checked for a
    // size of zero, the second for having no texture.
    auto s = Sprite::createWithSpriteFrameName("no-such-frame.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    auto f = Sprite::create("no-such-file.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getTexture(), nullptr);
}

// A large turned sprite from far inside a big atlas, as a dialog's rotating burst on a tall phone: every
// pixel drawn comes from its own frame, never from the atlas around it.
class LargeTurnedSprite : public testsupport::HeadlessEngine, public ::testing::Test {
public:
    LargeTurnedSprite() : HeadlessEngine(1000, 1000) {}
};

TEST_F(LargeTurnedSprite, ShowsNothingOfTheFramesAroundIt) {
    // The frame covers atlas pixels 1500 to 2000 in both directions. Atlas pixels left of or above
    // 1500 are red, so red in a capture means that sampling crossed one of those two edges.
    constexpr int kSide = 2048, kFrameAt = 1500, kFrameSide = 500;
    Image atlas;
    atlas.width = atlas.height = kSide;
    atlas.rgba.resize(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool inside = x >= kFrameAt && y >= kFrameAt;
            uint8_t* p = &atlas.rgba[(size_t(y) * kSide + x) * 4];
            p[0] = inside ? 0 : 255; // red around the frame, green inside
            p[1] = inside ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(1000, 1000);
    Scene* scene = runEmptyScene();
    auto frame = SpriteFrame::create(Texture2D::createWithImage(atlas).get(),
                                     Rect(kFrameAt, kFrameAt, kFrameSide, kFrameSide));
    // A slight turn, a middling one, one close to a right angle and one beyond it, so the sprite's
    // edges cross the pixel rows at quite different slopes.
    for (float degrees : {7.0f, 30.0f, 83.0f, 135.0f}) {
        auto burst = Sprite::createWithSpriteFrame(frame.get());
        // 500 x 1.6 makes a side of 800 points, which is 640000 output pixels at this resolution,
        // less the corners that turn off the screen.
        burst->setScale(1.6f);
        burst->setRotation(degrees);
        burst->setPosition(500, 500);
        scene->addChild(burst);
        Image img = d->captureScreen();
        ASSERT_FALSE(img.empty());
        int red = 0, green = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* p = img.pixel(x, y);
                // Each comparison adds 0 or 1. Dark background pixels count as neither colour.
                red += p[0] > 128 && p[1] < 128;
                green += p[1] > 128 && p[0] < 128;
            }
        EXPECT_EQ(red, 0) << "turned by " << degrees;
        // Without a lower bound a blank screen would pass the check for red. 360000 is well below
        // the area the sprite covers, even with its corners cut off.
        EXPECT_GT(green, 600 * 600) << "turned by " << degrees;
        // The next angle must be captured alone, not over this sprite.
        burst->removeFromParent();
    }
}

} // namespace
