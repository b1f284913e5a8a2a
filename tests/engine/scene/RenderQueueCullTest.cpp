// Quads that lie wholly off the target are dropped before batching: the picture must not change by a
// single pixel, on the real software renderer, with quads across every edge, rotated, clipped and
// touching the border.
#include "engine/runtime/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/TextureCache.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace engine;

namespace {

constexpr int kWidth = 160, kHeight = 120;

struct Quad {
    Vertex v[4];
};

struct Scatter {
    std::vector<Quad> quads;
    std::vector<int> textureOf;
    std::vector<BlendMode> blendOf;
};

// Rotated quads of many sizes spread well past every edge, and a few that sit just off or just on it.
Scatter scatter() {
    Scatter s;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pos(-150, 310), size(2, 90), angle(0, 6.3f), unit(0, 1);
    auto add = [&](float cx, float cy, float hw, float hh, float a, bool solid = false) {
        const float c = std::cos(a), sn = std::sin(a);
        Quad q{};
        const float corners[4][2] = {{-hw, hh}, {hw, hh}, {-hw, -hh}, {hw, -hh}};
        for (int k = 0; k < 4; ++k) {
            q.v[k].x = cx + corners[k][0] * c - corners[k][1] * sn;
            q.v[k].y = cy + corners[k][0] * sn + corners[k][1] * c;
            q.v[k].color = Color4B(uint8_t(unit(random) * 255), 200, uint8_t(unit(random) * 255), 180);
            q.v[k].u = float(k & 1) * 0.2f;
            q.v[k].v = float(k >> 1) * 0.2f;
        }
        s.quads.push_back(q);
        s.textureOf.push_back(solid ? 0 : int(s.quads.size() % 3));
        s.blendOf.push_back(s.quads.size() % 5 == 0 ? BlendMode::Additive : BlendMode::Alpha);
    };
    for (int i = 0; i < 400; ++i)
        add(pos(random), pos(random) * 0.8f, size(random), size(random), angle(random));
    // Untextured quads ending a fraction before, exactly on and a fraction past each edge.
    for (float gap : {-0.6f, -0.01f, 0.0f, 0.01f, 0.6f}) {
        add(-10 - gap, 60, 10, 10, 0, true);
        add(kWidth + 10 + gap, 60, 10, 10, 0, true);
        add(80, -10 - gap, 10, 10, 0, true);
        add(80, kHeight + 10 + gap, 10, 10, 0, true);
    }
    return s;
}

// Fills a queue with the scatter (a stretch of it inside a clip) and draws it; returns the quads queued.
size_t draw(const Scatter& s, bool cull, Image& out) {
    Director* d = Director::getInstance();
    RenderBackend& backend = *d->getRenderBackend();
    Texture2D* textures[3] = {nullptr, TextureCache::getInstance()->addImage("allSprite.png"),
                              TextureCache::getInstance()->addImage("startUI.png")};
    RenderQueue queue;
    if (cull) queue.setBounds(kWidth, kHeight);
    for (size_t i = 0; i < s.quads.size(); ++i) {
        if (i == 100) queue.pushClip(30, 20, 90, 70);
        if (i == 250) queue.popClip();
        queue.addQuad(textures[s.textureOf[i]], s.blendOf[i], s.quads[i].v);
    }
    const size_t queued = queue.quadCount();
    backend.setTarget(nullptr);
    backend.clear(Color4B(10, 20, 30, 255));
    queue.flush(backend);
    out = backend.readPixels();
    return queued;
}

TEST(RenderQueueCull, DroppingQuadsOffTheTargetLeavesEveryPixelAsItWas) {
    testsupport::HeadlessEngine engine(kWidth, kHeight);
    const Scatter s = scatter();
    Image all, culled;
    const size_t kept = draw(s, false, all), left = draw(s, true, culled);
    EXPECT_EQ(kept, s.quads.size());
    EXPECT_LT(left, kept / 2) << "most of the scatter lies off the target";
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.width, culled.width);
    EXPECT_TRUE(all.rgba == culled.rgba) << "culling changed the picture";
}

// A quad is dropped only when all four corners lie beyond the same edge. Corners that are infinite or
// not a number (a broken transform) must not make a quad vanish that some corner keeps in, nor keep one
// that every corner puts out. No backend: only what the queue keeps is looked at.
TEST(RenderQueueCull, NonFiniteCornersAreJudgedCornerByCorner) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float x[4], y[4];
        bool kept;
    };
    const Case cases[] = {
        {"inside", {10, 20, 10, 20}, {10, 10, 20, 20}, true},
        {"left of the target", {-30, -20, -30, -20}, {10, 10, 20, 20}, false},
        {"above the target, across its width", {10, 20, 10, 20}, {500, 500, 510, 510}, false},
        {"one corner on the left edge, the rest left", {0, -20, -30, -20}, {10, 10, 20, 20}, true},
        {"one corner not a number, the rest left", {kNaN, -20, -30, -20}, {10, 10, 20, 20}, true},
        {"one corner not a number, inside", {kNaN, 20, 10, 20}, {10, 10, 20, 20}, true},
        {"x not a number, all above", {10, 20, 10, 20}, {500, 500, kNaN, 500}, true},
        {"x not a number, y all above", {kNaN, kNaN, kNaN, kNaN}, {500, 500, 500, 500}, false},
        {"across both infinities", {-kInf, kInf, -kInf, kInf}, {10, 10, 20, 20}, true},
        {"across both infinities, all below", {-kInf, kInf, -kInf, kInf}, {-5, -5, -9, -9}, false},
        {"out to minus infinity", {-kInf, -20, -kInf, -20}, {10, 10, 20, 20}, false},
        {"out to plus infinity from inside", {10, kInf, 10, kInf}, {10, 10, 20, 20}, true},
        {"huge on both sides", {-3e38f, 3e38f, -3e38f, 3e38f}, {10, 10, 20, 20}, true},
        {"huge to the left", {-3e38f, -3e38f, -3e38f, -3e38f}, {10, 10, 20, 20}, false},
    };
    for (const Case& c : cases) {
        RenderQueue queue;
        queue.setBounds(kWidth, kHeight);
        Vertex quad[4]{};
        for (int k = 0; k < 4; ++k) {
            quad[k].x = c.x[k];
            quad[k].y = c.y[k];
        }
        queue.addQuad(nullptr, BlendMode::Alpha, quad);
        EXPECT_EQ(queue.quadCount(), c.kept ? 1u : 0u) << c.what;
    }
}

} // namespace
