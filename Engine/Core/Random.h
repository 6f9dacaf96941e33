#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The single seedable random source of the game.
//   range(a, b) for floats may return both ends; range(a, b) for ints returns a..b-1.
class Random {
public:
    static void seed(uint64_t seed);
    static float value(); // [0, 1], both ends included
    static float range(float minInclusive, float maxInclusive);
    static int range(int minInclusive, int maxExclusive);
    static bool chance(float probability) { return value() < probability; }
    static std::mt19937_64& generator();
};

} // namespace engine
