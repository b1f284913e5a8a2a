#include "engine/runtime/FrameFit.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kDesignHeight = 1209.6f;
// The phone range the game asks for.
constexpr FrameRatioRange kPhone{0.45f, 0.75f};

/// A headless engine whose frame keeps to the phone range.
struct PhoneFrame : testsupport::HeadlessEngine {
    PhoneFrame(int w, int h) : HeadlessEngine(w, h) { Director::getInstance()->setFrameRatioRange(kPhone); }
};

struct Shape {
    const char* name;
    int width, height;
    /// The visible width/height ratio the frame keeps.
    float keptRatio;
    bool bars;
};

// Phone shapes fill the output; anything wider or narrower keeps the nearest phone shape.
const Shape kShapes[] = {
    {"9:21", 900, 2100, 0.45f, true},        {"9:16", 720, 1280, 0.5625f, false},
    {"3:4", 900, 1200, 0.75f, false},        {"1:1", 1000, 1000, 0.75f, true},
    {"16:9", 1920, 1080, 0.75f, true},       {"21:9", 2520, 1080, 0.75f, true},
    {"very narrow", 300, 1500, 0.45f, true},
};

TEST(FrameFit, EveryWindowShapeShowsTheWholePortraitFrameCentred) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const Size visible = chooseVisibleSize(s.width, s.height, Size(680.4f, kDesignHeight), kPhone);
        EXPECT_FLOAT_EQ(visible.height, kDesignHeight);
        EXPECT_NEAR(visible.width / visible.height, s.keptRatio, 1e-4);
        const FrameFit f = fitFrame(s.width, s.height, visible);
        EXPECT_EQ(f.hasBars(s.width, s.height), s.bars);
        // The frame lies inside the output, touches it on two opposite sides and is centred (on whole
        // pixels, so the two bars may differ by one).
        EXPECT_GE(f.x, 0);
        EXPECT_GE(f.y, 0);
        EXPECT_LE(f.x + f.width, s.width + 0.01f);
        EXPECT_LE(f.y + f.height, s.height + 0.01f);
        EXPECT_TRUE(std::abs(f.width - s.width) < 0.5f || std::abs(f.height - s.height) < 0.5f);
        EXPECT_LT(std::abs((s.width - f.width) - 2 * f.x), 2.0f);
        EXPECT_LT(std::abs((s.height - f.height) - 2 * f.y), 2.0f);
        EXPECT_FLOAT_EQ(f.width, visible.width * f.pixelsPerPoint);
    }
}

TEST(FrameFit, PressesInABarCountAtTheNearestEdgeOfTheFrame) {
    for (const Shape& s : kShapes) {
        if (!s.bars) continue;
        SCOPED_TRACE(s.name);
        PhoneFrame e(s.width, s.height);
        Director* d = Director::getInstance();
        const Size vs = d->getVisibleSize();
        const FrameFit& f = d->getFrameFit();
        const float midX = s.width * 0.5f, midY = s.height * 0.5f;
        if (f.x > 0) {
            // Left bar -> the frame's left edge, in the left half; right bar -> the right edge.
            Vec2 left = d->convertToGL(Vec2(f.x * 0.5f, midY));
            Vec2 right = d->convertToGL(Vec2(s.width - f.x * 0.5f, midY));
            EXPECT_NEAR(left.x, 0, 1e-3);
            EXPECT_NEAR(right.x, vs.width, 1e-3);
            EXPECT_NEAR(left.y, right.y, 1e-3);
            EXPECT_LT(left.x, 0.5f * vs.width);
        }
        if (f.y > 0) {
            Vec2 top = d->convertToGL(Vec2(midX, f.y * 0.5f));
            Vec2 bottom = d->convertToGL(Vec2(midX, s.height - f.y * 0.5f));
            EXPECT_NEAR(top.y, vs.height, 1e-3);
            EXPECT_NEAR(bottom.y, 0, 1e-3);
        }
    }
}

/// The headless target's pixels at (x, y), top-down.
Color4B pixelAt(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

TEST(FrameFit, BarsShowTheSceneSkyAndArtWiderThanTheFrameStaysInside) {
    PhoneFrame e(640, 360);
    Director* d = Director::getInstance();
    d->setBackdropColor(Color3B(10, 20, 30));
    Scene* scene = e.runEmptyScene();
    // A white panel three frames wide, as the skyline strips are.
    auto wide = LayerColor::create(Color4B(255, 255, 255, 255), d->getVisibleSize().width * 3,
                                   d->getVisibleSize().height);
    wide->setPosition(-d->getVisibleSize().width, 0);
    scene->addChild(wide);
    const FrameFit& f = d->getFrameFit();
    ASSERT_GT(f.x, 2.0f);

    Image shot = d->captureScreen();
    ASSERT_FALSE(shot.empty());
    const Color4B bar = pixelAt(shot, int(f.x / 2), 180), inside = pixelAt(shot, 320, 180);
    EXPECT_EQ(bar.r, 10);
    EXPECT_EQ(bar.g, 20);
    EXPECT_EQ(bar.b, 30);
    EXPECT_EQ(inside.r, 255);

    scene->setBackdropColor(Color3B(200, 100, 50));
    shot = d->captureScreen();
    EXPECT_EQ(pixelAt(shot, shot.width - 1, 0).r, 200);
    EXPECT_EQ(pixelAt(shot, shot.width - 1, 0).b, 50);
}

/// An output whose size changes, as a window does when it is resized or goes fullscreen.
class ResizableOutput : public RenderBackend {
public:
    int w = 450, h = 800;
    TextureHandle createTexture(int, int, const uint8_t*, bool) override { return this; }
    void destroyTexture(TextureHandle) override {}
    void updateTexture(TextureHandle, int, int, const uint8_t*) override {}
    void getOutputSize(int& width, int& height) const override {
        width = w;
        height = h;
    }
    void setTarget(TextureHandle) override {}
    void clear(Color4B) override {}
    void setClip(int, int, int, int) override {}
    void clearClip() override {}
    void drawTriangles(TextureHandle, BlendMode, const Vertex*, int, const int*, int) override {}
    Image readPixels() override { return {}; }
    void present() override {}
};

TEST(FrameFit, AResizeRefitsTheSameFrameSoEveryNodeStaysInside) {
    PhoneFrame e(720, 1280);
    Director* d = Director::getInstance();
    auto owned = std::make_unique<ResizableOutput>();
    ResizableOutput* output = owned.get();
    d->setRenderBackend(std::move(owned));
    const Size chosen = d->getVisibleSize();
    Scene* scene = e.runEmptyScene();
    // Nodes at the four corners of the frame, as a screen lays them out from the visible size.
    const Vec2 corners[] = {{0, 0}, {chosen.width, 0}, {0, chosen.height}, {chosen.width, chosen.height}};
    for (Vec2 c : corners) {
        auto n = Node::create();
        n->setPosition(c);
        scene->addChild(n);
    }
    const int sizes[][2] = {{1920, 1080}, {900, 500}, {300, 900}, {450, 800}};
    for (auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        output->w = size[0];
        output->h = size[1];
        d->updateViewport();
        EXPECT_FLOAT_EQ(d->getVisibleSize().width, chosen.width);
        EXPECT_FLOAT_EQ(d->getVisibleSize().height, chosen.height);
        const FrameFit& f = d->getFrameFit();
        const AffineTransform p = d->getProjection();
        for (auto& child : scene->getChildren()) {
            const Vec2 px = p.apply(child->getPosition());
            EXPECT_GE(px.x, f.x - 0.5f);
            EXPECT_LE(px.x, f.x + f.width + 0.5f);
            EXPECT_GE(px.y, f.y - 0.5f);
            EXPECT_LE(px.y, f.y + f.height + 0.5f);
            EXPECT_GE(px.x, -0.5f);
            EXPECT_LE(px.x, size[0] + 0.5f);
            EXPECT_GE(px.y, -0.5f);
            EXPECT_LE(px.y, size[1] + 0.5f);
        }
    }
}

} // namespace
