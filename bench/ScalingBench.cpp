// The main thread's cost per sprite: N sprites moved back and forth, stepped, visited, batched and handed
// to the discarding backend, moved by actions (BM_Scaling) or by one per-step update (BM_SpritesByUpdate);
// against a raw program doing the same motion on flat arrays and building the same vertices in SDL's
// layout (BM_SpritesRaw). Per-sprite time that rises with N would mean a hidden quadratic list or sort.
#include "BenchGame.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

float pathSeconds(int i) {
    return 0.5f + float(i % 7) * 0.1f;
}

// Where the back-and-forth path is after t seconds: out by (20, 10) over `seconds`, then back. The
// whole round trips are dropped by truncation, which costs the same at any t: fmod's cost grows with
// t / seconds, so the floor and the update-driven side got dearer the more steps a run made, and a
// run of 1,000 sprites makes ten times as many as one of 10,000.
Vec2 pathOffset(float t, float seconds) {
    const float trips = t / (2 * seconds);
    const float phase = (trips - float(static_cast<int>(trips))) * 2;
    const float along = phase < 1 ? phase : 2 - phase;
    return Vec2(20 * along, 10 * along);
}

Ptr<Scene> spriteField(int count, bool byActions) {
    auto scene = Scene::create();
    const Size vs = Director::getInstance()->getVisibleSize();
    // A few frames of different atlases, so batching meets texture changes as in a real scene.
    const char* frames[] = {"dibu.png", "bowen.png", "goal_00.png", "zanting.png"};
    seedRandom(bench::kSeed);
    for (int i = 0; i < count; ++i) {
        auto sprite = Sprite::createWithSpriteFrameName(frames[(i / 64) % 4]);
        if (!sprite) return nullptr;
        sprite->setPosition(
            Vec2(float(rand32() % 1000) / 1000.0f * vs.width, float(rand32() % 1000) / 1000.0f * vs.height));
        sprite->setRotation(float(rand32() % 360));
        sprite->setOpacity(static_cast<uint8_t>(128 + rand32() % 128));
        const float seconds = pathSeconds(i);
        if (byActions) {
            auto there = MoveBy::create(seconds, Vec2(20, 10));
            auto back = MoveBy::create(seconds, Vec2(-20, -10));
            sprite->runAction(RepeatForever::create(Sequence::create(there, back)));
        }
        scene->addChild(sprite, i % 5);
    }
    if (!byActions) {
        // One update moves them all, as a game that keeps its own list would: from the same data the
        // floor keeps (start, path length) and with the clock in a local, so both sides do the same
        // game-side work and the difference is the engine's.
        struct Moving {
            Node* node;
            Vec2 base;
            float seconds;
        };
        std::vector<Moving> moving;
        for (const auto& child : scene->getChildren())
            moving.push_back({child.get(), child->getPosition(), pathSeconds(int(moving.size()))});
        auto elapsed = std::make_shared<float>(0.0f);
        scene->schedule(
            [moving, elapsed](float dt) {
                const float t = *elapsed += dt;
                for (const Moving& m : moving)
                    m.node->setPosition(m.base + pathOffset(t, m.seconds));
            },
            0, "move");
    }
    return scene;
}

void runField(benchmark::State& state, bool byActions) {
    std::string why;
    if (!bench::bootGame(bench::Target::Null, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    auto scene = spriteField(count, byActions);
    if (!scene) {
        state.SkipWithError("a sprite frame is missing");
        return;
    }
    Director* d = Director::getInstance();
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    d->step(1.0f / 60);
    for (auto _ : state) {
        d->step(1.0f / 60);
        d->drawAndPresent();
    }
    state.counters["sprites"] = count;
    state.counters["per_sprite"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Scaling(benchmark::State& state) {
    runField(state, true);
}

void BM_SpritesByUpdate(benchmark::State& state) {
    runField(state, false);
}

// The same sprites as flat arrays: the motion computed in place and four vertices a sprite written in
// SDL's layout, counting texture runs as one draw call each would. What any engine must at least do.
void BM_SpritesRaw(benchmark::State& state) {
    std::string why;
    if (!bench::bootGame(bench::Target::Null, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    auto scene = spriteField(count, false);
    if (!scene) {
        state.SkipWithError("a sprite frame is missing");
        return;
    }
    struct Flat {
        float baseX, baseY, cosA, sinA, halfW, halfH, seconds, u0, v0, u1, v1;
        Color4B color;
        const void* texture;
    };
    std::vector<Flat> sprites;
    for (const auto& child : scene->getChildren()) {
        auto* sprite = static_cast<Sprite*>(child.get());
        const float a = sprite->getRotation() * 3.14159265f / 180.0f;
        const Size size = sprite->getContentSize();
        sprites.push_back({sprite->getPositionX(), sprite->getPositionY(), std::cos(a), std::sin(a),
                           size.width / 2, size.height / 2, pathSeconds(int(sprites.size())), 0, 0, 1, 1,
                           Color4B(255, 255, 255, sprite->getOpacity()), sprite->getTexture()});
    }
    std::vector<Vertex> vertices(sprites.size() * 4);
    float elapsed = 0;
    size_t runs = 0;
    for (auto _ : state) {
        elapsed += 1.0f / 60;
        runs = 0;
        const void* last = nullptr;
        Vertex* v = vertices.data();
        for (const Flat& f : sprites) {
            const Vec2 at = Vec2(f.baseX, f.baseY) + pathOffset(elapsed, f.seconds);
            const float cx[4] = {-f.halfW, f.halfW, -f.halfW, f.halfW},
                        cy[4] = {-f.halfH, -f.halfH, f.halfH, f.halfH};
            for (int k = 0; k < 4; ++k, ++v)
                *v = {at.x + cx[k] * f.cosA + cy[k] * f.sinA, at.y - cx[k] * f.sinA + cy[k] * f.cosA, f.color,
                      k & 1 ? f.u1 : f.u0, k & 2 ? f.v0 : f.v1};
            if (f.texture != last) ++runs;
            last = f.texture;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["runs"] = double(runs);
    state.counters["per_sprite"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Scaling)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesByUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesRaw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
