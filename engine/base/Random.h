#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// Uniform unsigned 32-bit random number from the process-wide source.
uint32_t rand32();
/// Restarts the source from a seed; the same seed gives the same sequence.
void seedRandom(uint64_t seed);
/// Replaces the source (tests drive branches with a fixed sequence); an empty function restores the PRNG.
void setRandomSource(std::function<uint32_t()> source);
/// A uniform real in [0, 1) from the same source.
float randUnit();
/// A uniform real in [-1, 1) from the same source.
float randMinus1To1();

} // namespace engine
