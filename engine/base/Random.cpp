/*
 * Both float helpers draw through rand32, so an installed source steers them too; seeding touches
 * only the built-in generator.
 */
#include "engine/base/Random.h"

namespace engine {

namespace {
// xoshiro-style generators are overkill here; a 64-bit PCG step is small, fast and well distributed.
uint64_t gState = 0x853c49e6748fea9bULL;
const uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
std::function<uint32_t()> gOverride;

uint32_t pcgNext() {
    uint64_t old = gState;
    gState = old * 6364136223846793005ULL + kIncrement;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // With rot 0 the mask turns a left shift by 32, which is undefined, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
} // namespace

uint32_t rand32() {
    return gOverride ? gOverride() : pcgNext();
}

void seedRandom(uint64_t seed) {
    gState = 0;
    pcgNext();
    gState += seed;
    pcgNext();
}

void setRandomSource(std::function<uint32_t()> source) {
    gOverride = std::move(source);
}

float randUnit() {
    // 24 bits fit a float exactly, so the top value, 16777215 / 16777216, stays below 1.
    return static_cast<float>(rand32() >> 8) / 16777216.0f;
}
float randMinus1To1() {
    return randUnit() * 2.0f - 1.0f;
}

} // namespace engine
