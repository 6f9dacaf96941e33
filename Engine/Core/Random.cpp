/*
 * Draws random numbers from one shared generator with a fixed starting seed, so a run that makes
 * the same calls in the same order gets the same values.
 */
#include "Engine/Core/Random.h"

namespace engine {

namespace {
std::mt19937_64& engineRng() {
    static std::mt19937_64 rng(0x5EED5EEDull);
    return rng;
}
} // namespace

std::mt19937_64& Random::generator() { return engineRng(); }

void Random::seed(uint64_t s) { engineRng().seed(s); }

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    const uint64_t bits = engineRng()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

int Random::range(int a, int b) {
    // An empty range returns a without drawing, so the sequence doesn't advance.
    if (b <= a) {
        return a;
    }
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(engineRng());
}

} // namespace engine
