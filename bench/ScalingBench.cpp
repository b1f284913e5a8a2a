// How cost grows with the scene: N sprites, each running a repeating action, stepped and drawn to the
// discarding backend. Per-sprite time that rises with N would mean a hidden quadratic list or sort.
#include "BenchGame.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

Ptr<Scene> spriteField(int count) {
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
        const float seconds = 0.5f + float(i % 7) * 0.1f;
        auto there = MoveBy::create(seconds, Vec2(20, 10));
        auto back = MoveBy::create(seconds, Vec2(-20, -10));
        sprite->runAction(RepeatForever::create(Sequence::create(there, back)));
        scene->addChild(sprite, i % 5);
    }
    return scene;
}

void BM_Scaling(benchmark::State& state) {
    std::string why;
    if (!bench::bootGame(bench::Target::Null, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    auto scene = spriteField(count);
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

} // namespace

BENCHMARK(BM_Scaling)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
